// The C entry points of libtessitor.so over CTessitorCtrl.
#include "control/tessitor.h"

#include "control/class_registry.h"
#include "control/tessitor_ctrl.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using cantivo::control::CTessitorCtrl;
using cantivo::control::ClassKind;
using cantivo::control::Status;
using cantivo::control::ValueType;
using cantivo::control::Variant;

// Handle given to C callers. kind comes from the class registry entry. A property page object has
// no control, so controlOf gives null for it and most entry points answer TESSITOR_E_NOTSUPPORTED.
struct tessitor_object {
    ClassKind kind = ClassKind::Control;
    std::unique_ptr<CTessitorCtrl> control;   // only for the control class
};

namespace {

// A MIDI output that forwards to the host's functions.
class HostMidiOut : public cantivo::synth::MidiOut {
public:
    // Keeps its own copy of the host's function table. Any of the four functions may be null, and
    // each method checks for that before calling it.
    explicit HostMidiOut(const tessitor_midi_out& out) : out_(out) {}
    // Closing here calls the host's close only if the output is still open, because close() clears
    // open_. A host therefore sees at most one close for each successful open.
    ~HostMidiOut() override { close(); }

    bool open(std::string& error) override
    {
        // A host that gives no open function counts as opened: the output is marked open without
        // any call.
        if (out_.open && !out_.open(out_.user)) {
            error = "the host's MIDI output did not open";
            return false;
        }
        open_ = true;
        return true;
    }
    void close() override
    {
        // After the first call open_ is false, so a second close, or the destructor after a close,
        // does not reach the host again.
        if (open_ && out_.close)
            out_.close(out_.user);
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    void reset() override
    {
        if (open_ && out_.reset)
            out_.reset(out_.user);
    }
    // Gives false when the output is not open or the host gave no send function.
    // CTessitorCtrl::sendLive turns that false into Status::Fail.
    bool sendShortMessage(cantivo::synth::ShortMessage message) override
    {
        if (!open_ || !out_.send)
            return false;
        out_.send(out_.user, message);
        return true;
    }

private:
    tessitor_midi_out out_;
    bool open_ = false;
};

// Any Status not listed here, including values added later, falls through to TESSITOR_E_FAIL.
int toCode(Status status)
{
    switch (status) {
    case Status::Ok: return TESSITOR_OK;
    case Status::InvalidArg: return TESSITOR_E_INVALIDARG;
    case Status::Fail: return TESSITOR_E_FAIL;
    case Status::UnknownName: return TESSITOR_E_UNKNOWNNAME;
    case Status::MemberNotFound: return TESSITOR_E_MEMBERNOTFOUND;
    case Status::TypeMismatch: return TESSITOR_E_TYPEMISMATCH;
    case Status::Overflow: return TESSITOR_E_OVERFLOW;
    case Status::BadParamCount: return TESSITOR_E_BADPARAMCOUNT;
    }
    return TESSITOR_E_FAIL;
}

// Gives null both for a null object and for a property page object. Callers then test object
// itself to choose between TESSITOR_E_INVALIDARG and TESSITOR_E_NOTSUPPORTED.
CTessitorCtrl* controlOf(tessitor_object* object)
{
    return object && object->kind == ClassKind::Control ? object->control.get() : nullptr;
}

// Allocates with malloc, so tessitor_free and tessitor_variant_clear, which both call std::free,
// can release the copy. It copies size + 1 bytes to include the terminating NUL. It returns null
// when allocation fails.
char* copyString(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// For I2 the 32-bit number is range-checked before narrowing: 40000 gives TESSITOR_E_OVERFLOW, and
// -5 becomes i2(-5). For BOOL any non-zero number is true. A STRING with null text becomes an
// empty string. Any other type code gives TESSITOR_E_TYPEMISMATCH.
int fromVariant(const tessitor_variant& in, Variant& out)
{
    switch (in.type) {
    case TESSITOR_VT_EMPTY: out = Variant{}; return TESSITOR_OK;
    case TESSITOR_VT_I2:
        if (in.number < INT16_MIN || in.number > INT16_MAX)
            return TESSITOR_E_OVERFLOW;
        out = Variant::i2(std::int16_t(in.number));
        return TESSITOR_OK;
    case TESSITOR_VT_I4: out = Variant::i4(in.number); return TESSITOR_OK;
    case TESSITOR_VT_BOOL: out = Variant::boolean(in.number != 0); return TESSITOR_OK;
    case TESSITOR_VT_STRING: out = Variant::string(in.text ? in.text : ""); return TESSITOR_OK;
    default: return TESSITOR_E_TYPEMISMATCH;
    }
}

// out is zeroed first, so number and text are 0 and null unless a case sets them. If a string copy
// fails, the type is set back to EMPTY, so the caller's tessitor_variant_clear still finds a null
// text.
int toVariant(const Variant& in, tessitor_variant& out)
{
    out = tessitor_variant{};
    switch (in.type) {
    case ValueType::Empty: out.type = TESSITOR_VT_EMPTY; break;
    case ValueType::I2: out.type = TESSITOR_VT_I2; out.number = in.number; break;
    case ValueType::I4: out.type = TESSITOR_VT_I4; out.number = in.number; break;
    case ValueType::Bool: out.type = TESSITOR_VT_BOOL; out.number = in.number; break;
    case ValueType::String:
        out.type = TESSITOR_VT_STRING;
        out.text = copyString(in.text);
        if (!out.text) {
            out.type = TESSITOR_VT_EMPTY;
            return TESSITOR_E_OUTOFMEMORY;
        }
        break;
    }
    return TESSITOR_OK;
}

// Errors are checked in this order. A null object gives INVALIDARG. A non-control object gives
// NOTSUPPORTED, even when value is null. A control with a null value gives INVALIDARG.
template <typename T, typename Getter>
int getValue(tessitor_object* object, T* value, Getter get)
{
    CTessitorCtrl* c = controlOf(object);
    if (!c || !value)
        return c || !object ? TESSITOR_E_INVALIDARG : TESSITOR_E_NOTSUPPORTED;
    *value = get(*c);
    return TESSITOR_OK;
}

// The setter is called directly, without the exception mapping that callControl adds.
template <typename Setter>
int setValue(tessitor_object* object, Setter set)
{
    CTessitorCtrl* c = controlOf(object);
    if (!c)
        return object ? TESSITOR_E_NOTSUPPORTED : TESSITOR_E_INVALIDARG;
    set(*c);
    return TESSITOR_OK;
}

// get is a pointer to a member getter that returns a reference. The text is copied into malloc'd
// memory that the caller frees with tessitor_free. If the copy fails, *value is null and the call
// gives TESSITOR_E_OUTOFMEMORY.
int getString(tessitor_object* object, char** value, const std::string& (CTessitorCtrl::*get)() const)
{
    CTessitorCtrl* c = controlOf(object);
    if (!c || !value)
        return c || !object ? TESSITOR_E_INVALIDARG : TESSITOR_E_NOTSUPPORTED;
    *value = copyString((c->*get)());
    return *value ? TESSITOR_OK : TESSITOR_E_OUTOFMEMORY;
}

// Every exception is turned into a result code here, so none crosses the C boundary: bad_alloc
// becomes OUTOFMEMORY and anything else becomes FAIL.
template <typename Call>
int callControl(tessitor_object* object, Call call)
{
    CTessitorCtrl* c = controlOf(object);
    if (!c)
        return object ? TESSITOR_E_NOTSUPPORTED : TESSITOR_E_INVALIDARG;
    try {
        return call(*c);
    } catch (const std::bad_alloc&) {
        return TESSITOR_E_OUTOFMEMORY;
    } catch (...) {
        return TESSITOR_E_FAIL;
    }
}

} // namespace

// Defines the tessitor_get_ and tessitor_put_ pair of one numeric property. The getter's value is
// converted to the C type on assignment.
#define TESSITOR_NUMBER_PROPERTY(name, type, getter, setter)                                     \
    extern "C" TESSITOR_API int tessitor_get_##name(tessitor_object* object, type* value)        \
    {                                                                                              \
        return getValue(object, value, [](const CTessitorCtrl& c) { return c.getter(); });        \
    }                                                                                              \
    extern "C" TESSITOR_API int tessitor_put_##name(tessitor_object* object, type value)         \
    {                                                                                              \
        return setValue(object, [value](CTessitorCtrl& c) { c.setter(value); });                  \
    }

// A null string is refused before the object is looked at, so a null value gives INVALIDARG even
// for a property page object. The setter runs inside callControl because building the std::string
// may throw.
#define TESSITOR_STRING_PROPERTY(name, getter, setter)                                             \
    extern "C" TESSITOR_API int tessitor_get_##name(tessitor_object* object, char** value)       \
    {                                                                                              \
        return getString(object, value, &CTessitorCtrl::getter);                                  \
    }                                                                                              \
    extern "C" TESSITOR_API int tessitor_put_##name(tessitor_object* object, const char* value)  \
    {                                                                                              \
        if (!value)                                                                                \
            return TESSITOR_E_INVALIDARG;                                                          \
        return callControl(object, [value](CTessitorCtrl& c) {                                     \
            c.setter(value);                                                                       \
            return TESSITOR_OK;                                                                    \
        });                                                                                        \
    }

// These functions are the direct C entry points. Late binding reaches the same setters through
// tessitor_invoke and CTessitorCtrl::putProperty instead.
TESSITOR_NUMBER_PROPERTY(tract, int16_t, tract, setTract)
TESSITOR_NUMBER_PROPERTY(note, int16_t, note, setNote)
TESSITOR_NUMBER_PROPERTY(vol, int16_t, vol, setVol)
TESSITOR_STRING_PROPERTY(mdatastr, mdatastr, setMdatastr)
TESSITOR_NUMBER_PROPERTY(btim, int32_t, btim, setBtim)
TESSITOR_NUMBER_PROPERTY(q, int16_t, q, setQ)
TESSITOR_NUMBER_PROPERTY(play, int16_t, play, setPlay)
TESSITOR_NUMBER_PROPERTY(diao, int16_t, diao, setDiao)
TESSITOR_NUMBER_PROPERTY(s1, int16_t, s1, setS1)
TESSITOR_NUMBER_PROPERTY(s2, int16_t, s2, setS2)
TESSITOR_STRING_PROPERTY(filename, filename, setFilename)
TESSITOR_NUMBER_PROPERTY(speed, int32_t, speed, setSpeed)

extern "C" {

// *out is cleared before the lookup, so every failure leaves the caller with null.
TESSITOR_API int tessitor_create(const char* progid, tessitor_object** out)
{
    if (!progid || !out)
        return TESSITOR_E_INVALIDARG;
    *out = nullptr;
    const auto* entry = cantivo::control::findClass(progid);
    if (!entry)
        return TESSITOR_E_CLASSNOTREG;
    // nothrow new lets an allocation failure return a code instead of throwing into C. A property
    // page object is created without a CTessitorCtrl.
    auto* object = new (std::nothrow) tessitor_object;
    if (!object)
        return TESSITOR_E_OUTOFMEMORY;
    object->kind = entry->kind;
    if (entry->kind == ClassKind::Control) {
        object->control.reset(new (std::nothrow) CTessitorCtrl);
        if (!object->control) {
            delete object;
            return TESSITOR_E_OUTOFMEMORY;
        }
    }
    *out = object;
    return TESSITOR_OK;
}

// Called from the object's worker thread, releaseOnWorkerEnd stores the deleter and returns true,
// and the worker deletes the object as it ends. On any other thread the delete runs
// ~CTessitorCtrl, which joins the worker.
TESSITOR_API void tessitor_destroy(tessitor_object* object)
{
    if (!object)
        return;
    // From inside the object's worker (its message callback) the worker frees it as it ends.
    if (object->control && object->control->releaseOnWorkerEnd([object] { delete object; }))
        return;
    delete object;
}

// The strings handed back belong to the registry entry and are not copies; the caller does not
// free them.
TESSITOR_API int tessitor_get_class_info(const char* progid, tessitor_class_info* info)
{
    if (!progid || !info)
        return TESSITOR_E_INVALIDARG;
    const auto* entry = cantivo::control::findClass(progid);
    if (!entry)
        return TESSITOR_E_CLASSNOTREG;
    *info = {entry->progid, entry->clsid, entry->typeName, entry->miscStatus};
    return TESSITOR_OK;
}

// If the path of the loaded library cannot be found, nothing is written. The error text from
// registerClasses is filled in but not passed to the caller.
TESSITOR_API int tessitor_register_server(const char* dir)
{
    std::string error;
    const std::string folder = dir ? dir : cantivo::control::defaultRegistryFolder();
    const std::string library = cantivo::control::thisLibraryPath();
    if (library.empty())
        return TESSITOR_E_REGISTRATION;
    return cantivo::control::registerClasses(folder, library, error) ? TESSITOR_OK : TESSITOR_E_REGISTRATION;
}

TESSITOR_API int tessitor_unregister_server(const char* dir)
{
    std::string error;
    const std::string folder = dir ? dir : cantivo::control::defaultRegistryFolder();
    return cantivo::control::unregisterClasses(folder, error) ? TESSITOR_OK : TESSITOR_E_REGISTRATION;
}

// text and caption point into the ControlMessage and are valid only during the callback. With a
// null fn the handler is cleared, and report then prints to stderr.
TESSITOR_API int tessitor_set_message_callback(tessitor_object* object, tessitor_message_fn fn, void* user)
{
    return callControl(object, [fn, user](CTessitorCtrl& c) {
        if (!fn) {
            c.setMessageHandler(nullptr);
        } else {
            c.setMessageHandler([fn, user](const cantivo::control::ControlMessage& m) {
                fn(user, m.text.c_str(), m.caption.c_str(), int(m.kind));
            });
        }
        return TESSITOR_OK;
    });
}

// The table is copied once here, and each device the factory makes forwards to that copy. init
// creates a device only when none exists, so a new output takes effect after fini or a failed
// init.
TESSITOR_API int tessitor_set_midi_out(tessitor_object* object, const tessitor_midi_out* out)
{
    return callControl(object, [out](CTessitorCtrl& c) {
        if (!out) {
            c.setMidiOutFactory(CTessitorCtrl::defaultMidiOutFactory());
        } else {
            const tessitor_midi_out copy = *out;
            c.setMidiOutFactory([copy] { return std::make_unique<HostMidiOut>(copy); });
        }
        return TESSITOR_OK;
    });
}

// The call itself gives OK unless an exception escapes. Whether the device opened is given only
// through result: -1 if it opened, 0 if not.
TESSITOR_API int tessitor_init(tessitor_object* object, int32_t* result)
{
    return callControl(object, [result](CTessitorCtrl& c) {
        const bool ok = c.init();
        if (result)
            *result = ok ? -1 : 0;
        return TESSITOR_OK;
    });
}

// result is 0 when fini is called on the worker thread, where it cannot join itself.
TESSITOR_API int tessitor_fini(tessitor_object* object, int32_t* result)
{
    return callControl(object, [result](CTessitorCtrl& c) {
        const bool ok = c.fini();
        if (result)
            *result = ok ? -1 : 0;
        return TESSITOR_OK;
    });
}

TESSITOR_API int tessitor_playnote(tessitor_object* object)
{
    return callControl(object, [](CTessitorCtrl& c) { return toCode(c.playnote()); });
}

TESSITOR_API int tessitor_stopnote(tessitor_object* object)
{
    return callControl(object, [](CTessitorCtrl& c) { return toCode(c.stopnote()); });
}

TESSITOR_API int tessitor_playmusic(tessitor_object* object)
{
    return callControl(object, [](CTessitorCtrl& c) { return toCode(c.playmusic()); });
}

TESSITOR_API int tessitor_startplay(tessitor_object* object)
{
    return callControl(object, [](CTessitorCtrl& c) { return toCode(c.startplay()); });
}

TESSITOR_API int tessitor_setqu(tessitor_object* object)
{
    return callControl(object, [](CTessitorCtrl& c) { return toCode(c.setqu()); });
}

TESSITOR_API int tessitor_makemidifile(tessitor_object* object)
{
    return callControl(object, [](CTessitorCtrl& c) { return toCode(c.MakeMIDIFile()); });
}

TESSITOR_API int tessitor_aboutbox(tessitor_object* object)
{
    return callControl(object, [](CTessitorCtrl& c) {
        c.AboutBox();
        return TESSITOR_OK;
    });
}

// The name is looked up in the member table only, so no object is needed.
TESSITOR_API int tessitor_get_dispid(const char* name, int32_t* dispid)
{
    if (!name || !dispid)
        return TESSITOR_E_INVALIDARG;
    const auto* entry = cantivo::control::findMember(std::string_view(name));
    if (!entry)
        return TESSITOR_E_UNKNOWNNAME;
    *dispid = entry->id;
    return TESSITOR_OK;
}

// result is cleared before anything else is tried, so the caller can always clear it. Arguments
// are converted in order, and the first bad one stops the call with its code: for example an I2 of
// 70000 gives OVERFLOW before the control is reached. result is filled only on success.
TESSITOR_API int tessitor_invoke(tessitor_object* object, int32_t dispid, uint32_t flags,
                                 const tessitor_variant* args, size_t arg_count, tessitor_variant* result)
{
    if (arg_count > 0 && !args)
        return TESSITOR_E_INVALIDARG;
    if (result)
        *result = tessitor_variant{};
    return callControl(object, [&](CTessitorCtrl& c) {
        std::vector<Variant> in(arg_count);
        for (size_t i = 0; i < arg_count; ++i)
            if (int rc = fromVariant(args[i], in[i]); rc != TESSITOR_OK)
                return rc;
        Variant out;
        const int rc = toCode(c.invoke(dispid, flags, in, &out));
        if (rc != TESSITOR_OK || !result)
            return rc;
        return toVariant(out, *result);
    });
}

// free accepts null, and zeroing the variant afterwards means a second clear does nothing.
TESSITOR_API void tessitor_variant_clear(tessitor_variant* value)
{
    if (!value)
        return;
    std::free(value->text);
    *value = tessitor_variant{};
}

TESSITOR_API void tessitor_free(void* memory)
{
    std::free(memory);
}

// A negative timeout is treated as 0, so the call checks once and returns.
TESSITOR_API int tessitor_wait(tessitor_object* object, int32_t timeout_ms)
{
    return callControl(object, [timeout_ms](CTessitorCtrl& c) {
        const auto timeout = std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
        return c.waitForWorker(timeout) ? TESSITOR_OK : TESSITOR_E_TIMEOUT;
    });
}

// The pixel arguments are checked before the object, so a bad buffer gives INVALIDARG even for a
// property page object. OnDraw is static and reads no control state; the call only needs a control
// object.
TESSITOR_API int tessitor_draw(tessitor_object* object, uint32_t* pixels, int32_t width, int32_t height,
                               int32_t stride)
{
    if (!pixels || width <= 0 || height <= 0 || stride < width)
        return TESSITOR_E_INVALIDARG;
    return callControl(object, [=](CTessitorCtrl&) {
        CTessitorCtrl::OnDraw(pixels, width, height, stride);
        return TESSITOR_OK;
    });
}

// The returned texts are constants of the library and must not be freed. Only a property page
// object has them; a control object gives NOTSUPPORTED.
TESSITOR_API int tessitor_get_page_text(tessitor_object* object, const char** caption, const char** text)
{
    if (!object || !caption || !text)
        return TESSITOR_E_INVALIDARG;
    if (object->kind != ClassKind::PropertyPage)
        return TESSITOR_E_NOTSUPPORTED;
    *caption = cantivo::control::kPropertyPageCaption;
    *text = cantivo::control::kPropertyPageText;
    return TESSITOR_OK;
}

} // extern "C"
