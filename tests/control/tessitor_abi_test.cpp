// Loads the built libtessitor.so by path and drives it through its C entry points only.
#include "control/tessitor.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The entry points this test uses, looked up by name.
struct Tessitor {
    // Handle from dlopen, shared by every test through the static lib member and never closed.
    void* handle = nullptr;
// Each member is typed from the header's own prototype, so every call made through lib is checked
// against the declared signature.
#define TESSITOR_FN(name) decltype(&::name) name = nullptr
    TESSITOR_FN(tessitor_create);
    TESSITOR_FN(tessitor_destroy);
    TESSITOR_FN(tessitor_get_class_info);
    TESSITOR_FN(tessitor_register_server);
    TESSITOR_FN(tessitor_unregister_server);
    TESSITOR_FN(tessitor_set_message_callback);
    TESSITOR_FN(tessitor_set_midi_out);
    TESSITOR_FN(tessitor_get_tract);
    TESSITOR_FN(tessitor_put_tract);
    TESSITOR_FN(tessitor_put_note);
    TESSITOR_FN(tessitor_put_vol);
    TESSITOR_FN(tessitor_get_mdatastr);
    TESSITOR_FN(tessitor_put_mdatastr);
    TESSITOR_FN(tessitor_put_btim);
    TESSITOR_FN(tessitor_put_play);
    TESSITOR_FN(tessitor_put_filename);
    TESSITOR_FN(tessitor_get_speed);
    TESSITOR_FN(tessitor_init);
    TESSITOR_FN(tessitor_fini);
    TESSITOR_FN(tessitor_playnote);
    TESSITOR_FN(tessitor_playmusic);
    TESSITOR_FN(tessitor_startplay);
    TESSITOR_FN(tessitor_makemidifile);
    TESSITOR_FN(tessitor_aboutbox);
    TESSITOR_FN(tessitor_get_dispid);
    TESSITOR_FN(tessitor_invoke);
    TESSITOR_FN(tessitor_variant_clear);
    TESSITOR_FN(tessitor_free);
    TESSITOR_FN(tessitor_wait);
    TESSITOR_FN(tessitor_draw);
    TESSITOR_FN(tessitor_get_page_text);
#undef TESSITOR_FN

    // Fills one member with the symbol of the same name. ASSERT_NE records a fatal failure naming
    // the missing symbol, but it returns only from bind, not from the caller.
    template <typename F>
    void bind(F& fn, const char* name)
    {
        fn = reinterpret_cast<F>(dlsym(handle, name));
        ASSERT_NE(fn, nullptr) << name;
    }
};

// Collects what the library calls back. send and message take the mutex because conversions report
// from the control's worker thread, while the test reads on its own thread.
struct Host {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint32_t> midi;
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    bool opened = false;

    // Returns 1 after noting the call. PlaynoteReachesTheHostOutput expects init to succeed (ok ==
    // -1) with this output and opened to be set.
    static int open(void* user) { return static_cast<Host*>(user)->opened = true, 1; }
    static void send(void* user, std::uint32_t m)
    {
        auto* host = static_cast<Host*>(user);
        std::lock_guard lock(host->mutex);
        host->midi.push_back(m);
    }
    static void message(void* user, const char* text, const char* caption, int)
    {
        auto* host = static_cast<Host*>(user);
        {
            std::lock_guard lock(host->mutex);
            host->texts.push_back(text);
            host->captions.push_back(caption);
        }
        host->changed.notify_all();
    }
    // Copies the texts under the lock so a worker thread appending a message cannot race the read.
    std::vector<std::string> shown()
    {
        std::lock_guard lock(mutex);
        return texts;
    }
};

class AbiTest : public ::testing::Test {
protected:
    // Opens the library once for the suite, from the path the build provides. RTLD_NOW makes any
    // unresolved symbol fail here rather than at the first call.
    static void SetUpTestSuite()
    {
        lib.handle = dlopen(TESSITOR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib.handle, nullptr) << dlerror();
#define BIND(name) lib.bind(lib.name, #name)
        BIND(tessitor_create); BIND(tessitor_destroy); BIND(tessitor_get_class_info);
        BIND(tessitor_register_server); BIND(tessitor_unregister_server);
        BIND(tessitor_set_message_callback); BIND(tessitor_set_midi_out);
        BIND(tessitor_get_tract); BIND(tessitor_put_tract); BIND(tessitor_put_note); BIND(tessitor_put_vol);
        BIND(tessitor_get_mdatastr); BIND(tessitor_put_mdatastr); BIND(tessitor_put_btim);
        BIND(tessitor_put_play); BIND(tessitor_put_filename); BIND(tessitor_get_speed);
        BIND(tessitor_init); BIND(tessitor_fini); BIND(tessitor_playnote); BIND(tessitor_playmusic);
        BIND(tessitor_startplay); BIND(tessitor_makemidifile); BIND(tessitor_aboutbox);
        BIND(tessitor_get_dispid); BIND(tessitor_invoke); BIND(tessitor_variant_clear); BIND(tessitor_free);
        BIND(tessitor_wait); BIND(tessitor_draw); BIND(tessitor_get_page_text);
#undef BIND
    }

    // Each test gets a fresh control wired to this fixture's Host for MIDI output and messages.
    // The Host pointer is the user argument every callback receives.
    void SetUp() override
    {
        ASSERT_NE(lib.handle, nullptr);
        ASSERT_EQ(lib.tessitor_create(TESSITOR_CONTROL_PROGID, &control), TESSITOR_OK);
        tessitor_midi_out out{&Host::open, nullptr, nullptr, &Host::send, &host};
        ASSERT_EQ(lib.tessitor_set_midi_out(control, &out), TESSITOR_OK);
        ASSERT_EQ(lib.tessitor_set_message_callback(control, &Host::message, &host), TESSITOR_OK);
    }

    // Destroys the control a test did not already destroy. DestroyWhileTheWorkerWaits sets it to
    // nullptr first, and NullArgumentsAreRefused shows that destroy accepts nullptr.
    void TearDown() override { lib.tessitor_destroy(control); }

    // Runs a late-bound call and checks its status code, with the dispid attached to any failure
    // message. A returned string variant still has to be released with tessitor_variant_clear.
    tessitor_variant invoke(int32_t dispid, uint32_t flags, std::vector<tessitor_variant> args, int expected)
    {
        tessitor_variant result{};
        EXPECT_EQ(lib.tessitor_invoke(control, dispid, flags, args.data(), args.size(), &result), expected)
            << dispid;
        return result;
    }

    static Tessitor lib;
    Host host;
    tessitor_object* control = nullptr;
};

Tessitor AbiTest::lib;

TEST_F(AbiTest, OnlyPrefixedEntryPointsAreExported)
{
    // Internal C++ functions are looked up by their mangled names and must not resolve, so only
    // the C interface is exported.
    EXPECT_EQ(dlsym(lib.handle, "_ZN7cantivo7control14normaliseScoreB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEE"),
              nullptr);
    EXPECT_EQ(dlsym(lib.handle,
                    "_ZN7cantivo5synth13FluidSynthOut4openERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"),
              nullptr);
    EXPECT_NE(dlsym(lib.handle, "tessitor_invoke"), nullptr);
}

TEST_F(AbiTest, ClassesAreCreatedByProgId)
{
    // Seeded with a non-null value so the test can see that a failed create clears the out
    // pointer.
    tessitor_object* object = reinterpret_cast<tessitor_object*>(this);
    EXPECT_EQ(lib.tessitor_create("TESSITOR.Nothing.1", &object), TESSITOR_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(lib.tessitor_create(nullptr, &object), TESSITOR_E_INVALIDARG);

    tessitor_class_info info{};
    ASSERT_EQ(lib.tessitor_get_class_info("TESSITOR.TessitorCtrl.1", &info), TESSITOR_OK);
    EXPECT_STREQ(info.type_name, "Tessitor Control");
    EXPECT_EQ(info.misc_status, 0x20191u);
    ASSERT_EQ(lib.tessitor_get_class_info("TESSITOR.TessitorPropPage.1", &info), TESSITOR_OK);
    EXPECT_STREQ(info.type_name, "Tessitor Property Page");

    tessitor_object* page = nullptr;
    // A property page object answers only page calls. Control calls on it, and page calls on the
    // control, return TESSITOR_E_NOTSUPPORTED.
    ASSERT_EQ(lib.tessitor_create("TESSITOR.TessitorPropPage.1", &page), TESSITOR_OK);
    const char* caption = nullptr;
    const char* text = nullptr;
    ASSERT_EQ(lib.tessitor_get_page_text(page, &caption, &text), TESSITOR_OK);
    EXPECT_STREQ(caption, "General");
    EXPECT_STREQ(text, "MIDI音乐控制控件");
    int16_t tract = 0;
    EXPECT_EQ(lib.tessitor_get_tract(page, &tract), TESSITOR_E_NOTSUPPORTED);
    EXPECT_EQ(lib.tessitor_playnote(page), TESSITOR_E_NOTSUPPORTED);
    EXPECT_EQ(lib.tessitor_get_page_text(control, &caption, &text), TESSITOR_E_NOTSUPPORTED);
    lib.tessitor_destroy(page);
}

TEST_F(AbiTest, PlaynoteReachesTheHostOutput)
{
    int32_t ok = 0;
    ASSERT_EQ(lib.tessitor_init(control, &ok), TESSITOR_OK);
    // The init result is -1 for success, as in a boolean variant.
    EXPECT_EQ(ok, -1);
    EXPECT_TRUE(host.opened);
    lib.tessitor_put_tract(control, 0);
    lib.tessitor_put_note(control, 60);
    lib.tessitor_put_vol(control, 100);
    EXPECT_EQ(lib.tessitor_playnote(control), TESSITOR_OK);
    // Tract 16 is outside channels 0 to 15, so playnote refuses it and sends nothing.
    lib.tessitor_put_tract(control, 16);
    EXPECT_EQ(lib.tessitor_playnote(control), TESSITOR_E_INVALIDARG);
    // 0x643C90 packs note-on on channel 0 (0x90), note 60 (0x3C) and velocity 100 (0x64), status
    // in the low byte.
    EXPECT_EQ(host.midi, std::vector<std::uint32_t>{0x643C90});
}

TEST_F(AbiTest, WithoutAHostOutputTheSynthesizerTakesTheNotesWhenItCanBeHeard)
{
    // The plain control has no host output, so its notes go to the built-in synthesizer, which
    // needs this sound font.
    if (!std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2"))
        GTEST_SKIP() << "no General MIDI sound font";
    tessitor_object* plain = nullptr;
    ASSERT_EQ(lib.tessitor_create(TESSITOR_CONTROL_PROGID, &plain), TESSITOR_OK);
    int32_t ok = 1;
    ASSERT_EQ(lib.tessitor_init(plain, &ok), TESSITOR_OK);
    // Without a sound device the init fails, and no note is taken.
    ASSERT_TRUE(ok == -1 || ok == 0) << ok;
    // Whether init succeeds depends on an audio device being present. Playnote follows that
    // result, and after fini it fails in either case.
    EXPECT_EQ(lib.tessitor_playnote(plain), ok == -1 ? TESSITOR_OK : TESSITOR_E_FAIL);
    EXPECT_EQ(lib.tessitor_fini(plain, &ok), TESSITOR_OK);
    EXPECT_EQ(lib.tessitor_playnote(plain), TESSITOR_E_FAIL);
    lib.tessitor_destroy(plain);
}

TEST_F(AbiTest, LateBindingByNameAndDispatchId)
{
    const struct {
        const char* name;
        int32_t id;
    } names[] = {{"tract", 1}, {"note", 2}, {"vol", 3}, {"mdatastr", 4}, {"btim", 5}, {"q", 6},
                 {"play", 7}, {"diao", 8}, {"s1", 9}, {"s2", 10}, {"filename", 11}, {"speed", 12},
                 {"init", 13}, {"fini", 14}, {"playnote", 15}, {"stopnote", 16}, {"playmusic", 17},
                 {"startplay", 18}, {"setqu", 19}, {"MakeMIDIFile", 20}, {"makemidifile", 20},
                 {"AboutBox", -552}, {"ABOUTBOX", -552}};
    // Names resolve to fixed ids. MakeMIDIFile and AboutBox are found in any letter case.
    for (const auto& n : names) {
        int32_t id = 0;
        EXPECT_EQ(lib.tessitor_get_dispid(n.name, &id), TESSITOR_OK) << n.name;
        EXPECT_EQ(id, n.id) << n.name;
    }
    int32_t id = 0;
    // An unknown name is an error of its own, not a default id.
    EXPECT_EQ(lib.tessitor_get_dispid("volume", &id), TESSITOR_E_UNKNOWNNAME);

    const auto put = TESSITOR_DISPATCH_PROPERTYPUT;
    const auto get = TESSITOR_DISPATCH_PROPERTYGET;
    // Note accepts a 32-bit value on put but reads back as a 16-bit I2.
    invoke(TESSITOR_DISPID_NOTE, put, {{TESSITOR_VT_I4, 61, nullptr}}, TESSITOR_OK);
    tessitor_variant note = invoke(TESSITOR_DISPID_NOTE, get, {}, TESSITOR_OK);
    EXPECT_EQ(note.type, TESSITOR_VT_I2);
    EXPECT_EQ(note.number, 61);
    // Speed keeps the full 32-bit 70000, while the same value put to tract below overflows its
    // 16-bit range.
    invoke(TESSITOR_DISPID_SPEED, put, {{TESSITOR_VT_I4, 70000, nullptr}}, TESSITOR_OK);
    int32_t speed = 0;
    lib.tessitor_get_speed(control, &speed);
    EXPECT_EQ(speed, 70000);

    // The string stores bytes outside the score subset, so the round trip below shows mdatastr is
    // kept unnormalised.
    char score[] = "1 2\xe4\xb8\x9c";
    invoke(TESSITOR_DISPID_MDATASTR, put, {{TESSITOR_VT_STRING, 0, score}}, TESSITOR_OK);
    tessitor_variant text = invoke(TESSITOR_DISPID_MDATASTR, get, {}, TESSITOR_OK);
    EXPECT_EQ(text.type, TESSITOR_VT_STRING);
    EXPECT_STREQ(text.text, score);
    // variant_clear frees the returned text and nulls the pointer.
    lib.tessitor_variant_clear(&text);
    EXPECT_EQ(text.text, nullptr);
    char* direct = nullptr;
    ASSERT_EQ(lib.tessitor_get_mdatastr(control, &direct), TESSITOR_OK);
    EXPECT_STREQ(direct, score);
    // The direct getter hands out its own allocation, which is released with tessitor_free.
    lib.tessitor_free(direct);

    // Errors a late-binding host must be told apart.
    invoke(TESSITOR_DISPID_TRACT, put, {{TESSITOR_VT_I4, 70000, nullptr}}, TESSITOR_E_OVERFLOW);
    // Each failing put returns a distinct code: wrong type, missing argument, extra argument,
    // unknown dispid, or unknown type tag 77.
    invoke(TESSITOR_DISPID_TRACT, put, {{TESSITOR_VT_STRING, 0, score}}, TESSITOR_E_TYPEMISMATCH);
    invoke(TESSITOR_DISPID_FILENAME, put, {{TESSITOR_VT_I2, 1, nullptr}}, TESSITOR_E_TYPEMISMATCH);
    invoke(TESSITOR_DISPID_TRACT, put, {}, TESSITOR_E_BADPARAMCOUNT);
    invoke(TESSITOR_DISPID_PLAYNOTE, TESSITOR_DISPATCH_METHOD, {{TESSITOR_VT_I2, 1, nullptr}},
           TESSITOR_E_BADPARAMCOUNT);
    invoke(99, get, {}, TESSITOR_E_MEMBERNOTFOUND);
    invoke(TESSITOR_DISPID_TRACT, put, {{77, 1, nullptr}}, TESSITOR_E_TYPEMISMATCH);
    // Seeded with -9 so that a getter which wrote nothing would show; 0 is the tract the control
    // starts with.
    int16_t tract = -9;
    lib.tessitor_get_tract(control, &tract);
    EXPECT_EQ(tract, 0);   // none of the failed puts changed it

    // Init through invoke returns a VT_BOOL holding -1 for success.
    tessitor_variant ok = invoke(TESSITOR_DISPID_INIT, TESSITOR_DISPATCH_METHOD, {}, TESSITOR_OK);
    EXPECT_EQ(ok.type, TESSITOR_VT_BOOL);
    EXPECT_EQ(ok.number, -1);
    invoke(TESSITOR_DISPID_PLAYNOTE, TESSITOR_DISPATCH_METHOD, {}, TESSITOR_OK);
    // Note 61 (0x3D) from the put above, with tract 0 and velocity 100 left at their starting
    // values.
    EXPECT_EQ(host.midi, std::vector<std::uint32_t>{0x643D90});
    invoke(TESSITOR_DISPID_ABOUTBOX, TESSITOR_DISPATCH_METHOD, {}, TESSITOR_OK);
    // The about box is shown through the host's message callback.
    EXPECT_EQ(host.shown(), std::vector<std::string>{"Tessitor Control, Version 1.0"});
}

TEST_F(AbiTest, ConversionMessagesReachTheHostCallback)
{
    // The process id keeps the directory apart from other test runs.
    const auto dir = std::filesystem::temp_directory_path() / ("cantivo_abi_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    lib.tessitor_put_tract(control, 1);
    lib.tessitor_put_mdatastr(control, "1");
    // The folder named here does not exist, so the conversion is refused at once on this thread
    // and reported as the first message.
    lib.tessitor_put_filename(control, (dir / "missing" / "x.mid").c_str());
    EXPECT_EQ(lib.tessitor_makemidifile(control), TESSITOR_E_FAIL);

    const auto path = dir / "x.mid";
    lib.tessitor_put_filename(control, path.c_str());
    // Play is set and started before the conversion, so the worker writes at once instead of
    // waiting for the run flag.
    lib.tessitor_put_play(control, 1);
    lib.tessitor_startplay(control);
    ASSERT_EQ(lib.tessitor_makemidifile(control), TESSITOR_OK);
    // The conversion's result message comes from the worker, so the test waits for the worker
    // before reading the messages.
    ASSERT_EQ(lib.tessitor_wait(control, kHangGuardMs), TESSITOR_OK);
    EXPECT_EQ(host.shown(), (std::vector<std::string>{"转换失败!", "转换成功!"}));
    EXPECT_EQ(host.captions, (std::vector<std::string>{"CV", "CV"}));
    // 53 bytes: the 44-byte file of an empty score plus 9 bytes for one quarter note.
    EXPECT_EQ(std::filesystem::file_size(path), 53u);
    std::filesystem::remove_all(dir);
}

TEST_F(AbiTest, DestroyWhileTheWorkerWaits)
{
    // Play is never set, so the worker started by playmusic stays waiting for the run flag.
    ASSERT_EQ(lib.tessitor_init(control, nullptr), TESSITOR_OK);
    lib.tessitor_put_mdatastr(control, "1 2 3");
    lib.tessitor_put_btim(control, 10);
    ASSERT_EQ(lib.tessitor_playmusic(control), TESSITOR_OK);
    // A timeout here confirms the worker is still waiting when the control is destroyed.
    EXPECT_EQ(lib.tessitor_wait(control, 50), TESSITOR_E_TIMEOUT);
    const auto start = std::chrono::steady_clock::now();
    // Destroy must end the waiting worker within the hang guard rather than block on it.
    lib.tessitor_destroy(control);
    control = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHangGuardMs));
}

// A host that destroys the control from its message callback, on the worker thread (a
// conversion's result) or on its own (a refusal, the about box): the control is let go of
// without joining itself, and the host hears nothing of it afterwards.
TEST_F(AbiTest, TheHostMayDestroyTheControlFromItsMessageCallback)
{
    // Destroys the control from inside its first message callback. Later messages are only
    // recorded, and destroyed is set under the lock once destroy has returned so the test loop can
    // wake.
    struct Destroyer {
        Tessitor* lib = nullptr;
        tessitor_object* control = nullptr;
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> texts;
        bool destroyed = false;
        bool closed = false;

        static void message(void* user, const char* text, const char*, int)
        {
            auto* d = static_cast<Destroyer*>(user);
            {
                std::lock_guard lock(d->mutex);
                d->texts.push_back(text);
                if (d->destroyed)
                    return;
            }
            d->lib->tessitor_destroy(d->control);
            {
                std::lock_guard lock(d->mutex);
                d->destroyed = true;
            }
            d->changed.notify_all();
        }
        static int open(void*) { return 1; }
        // Records that the control released the host's MIDI output while being destroyed.
        static void close(void* user)
        {
            auto* d = static_cast<Destroyer*>(user);
            std::lock_guard lock(d->mutex);
            d->closed = true;
        }
        static void send(void*, std::uint32_t) {}
    };
    const auto dir = std::filesystem::temp_directory_path() / ("cantivo_abi_destroy_" + std::to_string(getpid()));
    struct Case {
        const char* name;
        // Sets the control up and makes it report; the callback destroys it.
        int (*start)(Tessitor& lib, tessitor_object* control, const std::filesystem::path& dir);
        int result;
        const char* text;
    };
    const Case cases[] = {
        {"a conversion done, on the worker",
         [](Tessitor& lib, tessitor_object* c, const std::filesystem::path& dir) {
             lib.tessitor_put_filename(c, (dir / "done.mid").c_str());
             lib.tessitor_put_play(c, 1);
             lib.tessitor_startplay(c);
             return lib.tessitor_makemidifile(c);
         },
         TESSITOR_OK, "转换成功!"},
        {"a conversion that fails, on the worker",
         [](Tessitor& lib, tessitor_object* c, const std::filesystem::path& dir) {
             // The folder exists when makemidifile checks the path, so the call returns OK and the
             // worker waits for the run flag.
             lib.tessitor_put_filename(c, (dir / "gone" / "failed.mid").c_str());
             std::filesystem::create_directories(dir / "gone");
             const int result = lib.tessitor_makemidifile(c);
             // Removing the folder before play is set makes the worker's write fail, so the
             // failure text comes from the worker thread.
             std::filesystem::remove_all(dir / "gone");  // the finished file has nowhere to go
             lib.tessitor_put_play(c, 1);
             lib.tessitor_startplay(c);
             return result;
         },
         TESSITOR_OK, "转换失败!"},
        {"a conversion refused, on the host's thread",
         [](Tessitor& lib, tessitor_object* c, const std::filesystem::path& dir) {
             // A missing folder is refused during the call itself, so the callback destroys the
             // control on the host's thread inside makemidifile.
             lib.tessitor_put_filename(c, (dir / "missing" / "x.mid").c_str());
             return lib.tessitor_makemidifile(c);
         },
         TESSITOR_E_FAIL, "转换失败!"},
        {"the about box, on the host's thread",
         [](Tessitor& lib, tessitor_object* c, const std::filesystem::path&) { return lib.tessitor_aboutbox(c); },
         TESSITOR_OK, "Tessitor Control, Version 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(dir);
        // A new Destroyer and control for each case, since each case ends with the control
        // destroyed.
        Destroyer d;
        d.lib = &lib;
        ASSERT_EQ(lib.tessitor_create(TESSITOR_CONTROL_PROGID, &d.control), TESSITOR_OK);
        // The second slot takes close here, which the fixture's Host leaves null.
        tessitor_midi_out out{&Destroyer::open, &Destroyer::close, nullptr, &Destroyer::send, &d};
        ASSERT_EQ(lib.tessitor_set_midi_out(d.control, &out), TESSITOR_OK);
        // Init comes before the message callback is installed, so the callback sees only messages
        // caused by the case's start function.
        ASSERT_EQ(lib.tessitor_init(d.control, nullptr), TESSITOR_OK);
        ASSERT_EQ(lib.tessitor_set_message_callback(d.control, &Destroyer::message, &d), TESSITOR_OK);
        lib.tessitor_put_tract(d.control, 1);
        lib.tessitor_put_mdatastr(d.control, "1 2 3");
        EXPECT_EQ(c.start(lib, d.control, dir), c.result);
        std::unique_lock lock(d.mutex);
        // Waits until the callback's destroy has returned, with the hang guard as the limit.
        ASSERT_TRUE(d.changed.wait_for(lock, std::chrono::milliseconds(kHangGuardMs), [&] { return d.destroyed; }));
        EXPECT_TRUE(d.closed) << "the host's output is let go of";
        // Exactly one text: after destroying the control from its callback, the host gets no
        // further messages.
        EXPECT_EQ(d.texts, std::vector<std::string>{c.text});
        lock.unlock();
        std::filesystem::remove_all(dir);
    }
}

// The control's MIDI file never takes the place of a pipe or a device.
TEST_F(AbiTest, AConversionToAPipeIsRefused)
{
    const auto dir = std::filesystem::temp_directory_path() / ("cantivo_abi_fifo_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "out.mid";
    // A named pipe stands at the target path; opening it for writing would block.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    lib.tessitor_put_tract(control, 1);
    lib.tessitor_put_mdatastr(control, "1");
    lib.tessitor_put_filename(control, fifo.c_str());
    // The refusal is synchronous and reported to the host like any other failed conversion.
    EXPECT_EQ(lib.tessitor_makemidifile(control), TESSITOR_E_FAIL);
    EXPECT_EQ(host.shown(), std::vector<std::string>{"转换失败!"});
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    // The pipe is still a pipe and is the only entry, so no partial or temporary file was left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(AbiTest, RegistrationWritesAndRemovesClassFiles)
{
    const auto dir = std::filesystem::temp_directory_path() / ("cantivo_reg_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The directory was removed first, so registration has to create it.
    ASSERT_EQ(lib.tessitor_register_server(dir.c_str()), TESSITOR_OK);
    const auto file = dir / "TESSITOR.TessitorCtrl.1.class";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("progid=TESSITOR.TessitorCtrl.1\n"), std::string::npos);
    EXPECT_NE(text.str().find("type=Tessitor Control\n"), std::string::npos);
    // Both the expected and the listed library paths are made canonical, so only the file they
    // name is compared, not how the path is spelled.
    const auto library = std::filesystem::canonical(TESSITOR_LIBRARY_PATH).string();
    EXPECT_NE(text.str().find("library="), std::string::npos);
    const auto at = text.str().find("library=") + 8;
    const auto listed = text.str().substr(at, text.str().find('\n', at) - at);
    EXPECT_EQ(std::filesystem::canonical(listed).string(), library);
    EXPECT_TRUE(std::filesystem::exists(dir / "TESSITOR.TessitorPropPage.1.class"));

    ASSERT_EQ(lib.tessitor_unregister_server(dir.c_str()), TESSITOR_OK);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Unregistering when the class files are already gone still succeeds.
    EXPECT_EQ(lib.tessitor_unregister_server(dir.c_str()), TESSITOR_OK);   // already gone
    std::filesystem::remove_all(dir);

    // A directory that cannot be created gives the registration error code.
    EXPECT_EQ(lib.tessitor_register_server("/proc/no/such/place"), TESSITOR_E_REGISTRATION);
}

TEST_F(AbiTest, NullArgumentsAreRefused)
{
    EXPECT_EQ(lib.tessitor_get_tract(nullptr, nullptr), TESSITOR_E_INVALIDARG);
    EXPECT_EQ(lib.tessitor_get_tract(control, nullptr), TESSITOR_E_INVALIDARG);
    EXPECT_EQ(lib.tessitor_put_mdatastr(control, nullptr), TESSITOR_E_INVALIDARG);
    EXPECT_EQ(lib.tessitor_playnote(nullptr), TESSITOR_E_INVALIDARG);
    EXPECT_EQ(lib.tessitor_get_dispid(nullptr, nullptr), TESSITOR_E_INVALIDARG);
    EXPECT_EQ(lib.tessitor_invoke(control, TESSITOR_DISPID_NOTE, TESSITOR_DISPATCH_PROPERTYPUT, nullptr, 1, nullptr),
              TESSITOR_E_INVALIDARG);
    std::uint32_t pixel = 0;
    // Width 2, height 1, stride 1: a stride below the width is refused before any pixel is
    // written.
    EXPECT_EQ(lib.tessitor_draw(control, &pixel, 2, 1, 1), TESSITOR_E_INVALIDARG);   // stride too small
    // Destroy on nullptr must return without effect.
    lib.tessitor_destroy(nullptr);
}

TEST_F(AbiTest, DrawPaintsTheControl)
{
    std::vector<std::uint32_t> pixels(9 * 9, 0);
    // A 9 × 9 buffer: the corner lies outside the ellipse, the middle of the top row is on its
    // outline, and the centre is inside.
    ASSERT_EQ(lib.tessitor_draw(control, pixels.data(), 9, 9, 9), TESSITOR_OK);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[4], 0xFF000000u);
    EXPECT_EQ(pixels[4 * 9 + 4], 0xFFFFFFFFu);
}

} // namespace
