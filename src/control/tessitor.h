#pragma once

/* C interface of libtessitor.so, the player control. */

#include "control/tessitor_export.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TESSITOR_CONTROL_PROGID "TESSITOR.TessitorCtrl.1"
#define TESSITOR_PROPPAGE_PROGID "TESSITOR.TessitorPropPage.1"

/* Results. */
enum {
    TESSITOR_OK = 0,
    TESSITOR_E_INVALIDARG = -1,     /* a null pointer, or a setting out of range */
    TESSITOR_E_FAIL = -2,           /* the device or file could not be used */
    TESSITOR_E_CLASSNOTREG = -3,    /* no class has that ProgID */
    TESSITOR_E_UNKNOWNNAME = -4,
    TESSITOR_E_MEMBERNOTFOUND = -5,
    TESSITOR_E_TYPEMISMATCH = -6,
    TESSITOR_E_OVERFLOW = -7,
    TESSITOR_E_BADPARAMCOUNT = -8,
    TESSITOR_E_NOTSUPPORTED = -9,   /* the call does not apply to this object */
    TESSITOR_E_TIMEOUT = -10,
    TESSITOR_E_OUTOFMEMORY = -11,
    TESSITOR_E_REGISTRATION = -12
};

/* Value types of properties and invocation arguments. */
enum {
    TESSITOR_VT_EMPTY = 0,
    TESSITOR_VT_I2 = 2,
    TESSITOR_VT_I4 = 3,
    TESSITOR_VT_STRING = 8,   /* UTF-8 */
    TESSITOR_VT_BOOL = 11     /* -1 true, 0 false */
};

/* Invocation flags. */
enum {
    TESSITOR_DISPATCH_METHOD = 1,
    TESSITOR_DISPATCH_PROPERTYGET = 2,
    TESSITOR_DISPATCH_PROPERTYPUT = 4
};

/* Dispatch ids. */
enum {
    TESSITOR_DISPID_TRACT = 1,
    TESSITOR_DISPID_NOTE = 2,
    TESSITOR_DISPID_VOL = 3,
    TESSITOR_DISPID_MDATASTR = 4,
    TESSITOR_DISPID_BTIM = 5,
    TESSITOR_DISPID_Q = 6,
    TESSITOR_DISPID_PLAY = 7,
    TESSITOR_DISPID_DIAO = 8,
    TESSITOR_DISPID_S1 = 9,
    TESSITOR_DISPID_S2 = 10,
    TESSITOR_DISPID_FILENAME = 11,
    TESSITOR_DISPID_SPEED = 12,
    TESSITOR_DISPID_INIT = 13,
    TESSITOR_DISPID_FINI = 14,
    TESSITOR_DISPID_PLAYNOTE = 15,
    TESSITOR_DISPID_STOPNOTE = 16,
    TESSITOR_DISPID_PLAYMUSIC = 17,
    TESSITOR_DISPID_STARTPLAY = 18,
    TESSITOR_DISPID_SETQU = 19,
    TESSITOR_DISPID_MAKEMIDIFILE = 20,
    TESSITOR_DISPID_ABOUTBOX = -552
};

/* Kinds of host message. */
enum {
    TESSITOR_MESSAGE_INFORMATION = 0,
    TESSITOR_MESSAGE_WARNING = 1,   /* the host should also beep */
    TESSITOR_MESSAGE_ABOUT = 2
};

typedef struct tessitor_object tessitor_object;

typedef struct tessitor_variant {
    int32_t type;     /* TESSITOR_VT_* */
    int32_t number;   /* I2, I4, BOOL */
    char* text;       /* STRING; results are freed by tessitor_variant_clear */
} tessitor_variant;

typedef struct tessitor_class_info {
    const char* progid;
    const char* clsid;
    const char* type_name;
    uint32_t misc_status;
} tessitor_class_info;

/* Threads. Calls on one object are not synchronised with each other: the host makes them from
   one thread at a time (different objects may be called at once). The message callback runs on
   the thread of the call that reports, or on the object's worker thread (the result of a
   conversion or playback). From inside the callback the host may call the object, unless
   another of its threads may be calling it at that moment. On the worker thread,
   tessitor_playmusic and tessitor_makemidifile give TESSITOR_E_FAIL and tessitor_fini FALSE
   (the worker cannot wait for itself), and tessitor_destroy is safe: the object stops its
   worker, calls neither the callback nor the MIDI output again, and is freed as the worker
   ends. */

/* Message boxes of the control; may be called on its worker thread. Texts are UTF-8. */
typedef void (*tessitor_message_fn)(void* user, const char* text, const char* caption, int kind);
/* A host MIDI output: status | data1 << 8 | data2 << 16. open returns non-zero on success. */
typedef struct tessitor_midi_out {
    int (*open)(void* user);
    void (*close)(void* user);
    void (*reset)(void* user);
    void (*send)(void* user, uint32_t message);
    void* user;
} tessitor_midi_out;

/* Classes and registration. */
TESSITOR_API int tessitor_create(const char* progid, tessitor_object** out);
/* Frees the object; its worker is stopped first (see Threads above for the message callback). */
TESSITOR_API void tessitor_destroy(tessitor_object* object);
TESSITOR_API int tessitor_get_class_info(const char* progid, tessitor_class_info* info);
/* Writes (or removes) one class file per ProgID into dir: "<ProgID>.class", lines of key=value
   (progid, clsid, type, library, threading). A host that knows only a ProgID reads the file,
   dlopens the library and calls tessitor_create. A NULL dir is $TESSITOR_REGISTRY, else
   $XDG_DATA_HOME/tessitor/classes, else ~/.local/share/tessitor/classes. */
TESSITOR_API int tessitor_register_server(const char* dir);
TESSITOR_API int tessitor_unregister_server(const char* dir);

/* Host services. */
TESSITOR_API int tessitor_set_message_callback(tessitor_object* object, tessitor_message_fn fn, void* user);
/* Replaces the synthesizer for the next init; NULL goes back to it. The struct is copied. */
TESSITOR_API int tessitor_set_midi_out(tessitor_object* object, const tessitor_midi_out* out);

/* Properties. Strings returned are freed by tessitor_free. */
TESSITOR_API int tessitor_get_tract(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_tract(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_note(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_note(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_vol(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_vol(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_mdatastr(tessitor_object* object, char** value);
TESSITOR_API int tessitor_put_mdatastr(tessitor_object* object, const char* value);
TESSITOR_API int tessitor_get_btim(tessitor_object* object, int32_t* value);
TESSITOR_API int tessitor_put_btim(tessitor_object* object, int32_t value);
TESSITOR_API int tessitor_get_q(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_q(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_play(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_play(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_diao(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_diao(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_s1(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_s1(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_s2(tessitor_object* object, int16_t* value);
TESSITOR_API int tessitor_put_s2(tessitor_object* object, int16_t value);
TESSITOR_API int tessitor_get_filename(tessitor_object* object, char** value);
TESSITOR_API int tessitor_put_filename(tessitor_object* object, const char* value);
TESSITOR_API int tessitor_get_speed(tessitor_object* object, int32_t* value);
TESSITOR_API int tessitor_put_speed(tessitor_object* object, int32_t value);

/* Methods. init and fini give a BOOL (-1 / 0) in result, which may be NULL. */
TESSITOR_API int tessitor_init(tessitor_object* object, int32_t* result);
TESSITOR_API int tessitor_fini(tessitor_object* object, int32_t* result);
TESSITOR_API int tessitor_playnote(tessitor_object* object);
TESSITOR_API int tessitor_stopnote(tessitor_object* object);
TESSITOR_API int tessitor_playmusic(tessitor_object* object);
TESSITOR_API int tessitor_startplay(tessitor_object* object);
TESSITOR_API int tessitor_setqu(tessitor_object* object);
TESSITOR_API int tessitor_makemidifile(tessitor_object* object);
TESSITOR_API int tessitor_aboutbox(tessitor_object* object);

/* Late binding. */
TESSITOR_API int tessitor_get_dispid(const char* name, int32_t* dispid);
TESSITOR_API int tessitor_invoke(tessitor_object* object, int32_t dispid, uint32_t flags,
                                 const tessitor_variant* args, size_t arg_count, tessitor_variant* result);
TESSITOR_API void tessitor_variant_clear(tessitor_variant* value);
TESSITOR_API void tessitor_free(void* memory);

/* The worker and the control's picture. */
/* Waits up to timeout_ms for the worker to end: TESSITOR_OK, or TESSITOR_E_TIMEOUT. */
TESSITOR_API int tessitor_wait(tessitor_object* object, int32_t timeout_ms);
/* Paints into 0xAARRGGBB pixels, rows of stride pixels. */
TESSITOR_API int tessitor_draw(tessitor_object* object, uint32_t* pixels, int32_t width, int32_t height,
                               int32_t stride);

/* The property page object: its caption and its one text. */
TESSITOR_API int tessitor_get_page_text(tessitor_object* object, const char** caption, const char** text);

#ifdef __cplusplus
}
#endif
