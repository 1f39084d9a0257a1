#ifndef ZAV_ZAV_C_H
#define ZAV_ZAV_C_H

/*
 * The ZAV library for programs in C and in any language that can call C (Python's ctypes, C#'s
 * P/Invoke, ...). It is the same library as the C++ interface of the other headers, offered by
 * the shared library libzav.so.1 (zav.dll on Windows); see those headers for what each
 * operation does to the shared files. Only the C language of 1999 is needed to use it.
 *
 * Texts. Every text is bytes, one byte per character in the single-byte code page of the
 * shared files (Windows-1252), ended by a NUL byte: the bytes the files hold, not UTF-8.
 *
 * Results. Every operation returns a zav_status; ZAV_OK when it was done, and then
 * zav_last_error() is empty; otherwise it says why. An operation that refuses its arguments (a
 * null pointer, a key with a line break or "=", a blank key or name, an unknown kind) does
 * nothing and touches no file. An operation that does not return ZAV_OK writes into none of the
 * caller's buffers, except `needed`. Operations that the C++ interface lets fail quietly report
 * ZAV_E_FAILED here where the library can tell (a write that did not happen), and then name the
 * file, where it lies on the host and the host's reason, as the zav command does:
 * "zav_set_value: C:\Shared\Prices (/drive/Shared/Prices): No such file or directory";
 * zav_last_failure() gives those parts one by one.
 *
 * Values. Every value reads back trimmed, as the system's other programs read it: the blanks
 * around it are dropped, so "  1.20 " written reads as "1.20", and a value of blanks only is no
 * value (writing one removes the key). A key matches trimmed and without regard to case. A
 * read of a missing key, of an empty value and of a missing databank all give the empty text;
 * zav_query_existing tells a missing databank apart.
 *
 * Versions. Within a major version calls and status values are only added, never changed:
 * 1.1 added zav_last_failure, zav_query_existing, zav_receive_message_from,
 * zav_set_program_folder, zav_program_folder and ZAV_E_NOT_FOUND.
 *
 * Texts out. An operation that gives a text writes it, NUL-ended, into the caller's buffer
 * `out` of `size` bytes. `needed`, when not null, receives the size the text needs, its NUL
 * included, with ZAV_OK and with ZAV_E_BUFFER_TOO_SMALL. A text that does not fit gives ZAV_E_BUFFER_TOO_SMALL and
 * leaves the buffer untouched: call again with a buffer of `needed` bytes. `out` may be null
 * when `size` is 0, which asks only for the size. An empty result ("no value", "no message")
 * is the empty text: needed is 1.
 *
 * Threads. The library keeps its state (caches, start-up, the last sender, the logging
 * switches) once for the whole process. Every operation of this header may be called from any
 * thread: the operations run one at a time, each holding one lock of the process for its whole
 * length, so that a long wait in one thread (a lock held by another program, up to
 * zav_wait_seconds; zav_register_application, up to 5 s more; zav_ensure_running, up to 30 s)
 * holds up the others' calls meanwhile. zav_last_error(), zav_last_failure(), zav_version()
 * and zav_status_text() take no lock and run at once on any thread. The shared library holds a library of its own: a program that also
 * links the static C++ library has two sets of state, which meet only through the shared files,
 * as two programs do, and its C++ calls are not covered by this lock.
 */

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(ZAV_C_BUILDING)
#define ZAV_C_API __declspec(dllexport)
#else
#define ZAV_C_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ZAV_C_API __attribute__((visibility("default")))
#else
#define ZAV_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Results ------------------------------------------------------------------------------ */

/* Each enumeration ends with a value *_WIDTH_ that is no value of its own: it makes the type as
 * wide as an int in every language, so that any number a caller passes is a value the library
 * can look at and refuse. */

typedef enum zav_status {
  ZAV_OK = 0,
  ZAV_E_NULL_ARGUMENT = 1,     /* a pointer that must name something was null */
  ZAV_E_INVALID_ARGUMENT = 2,  /* a key with a line break or "=", a blank key, name or text, an
                                  unknown kind */
  ZAV_E_BUFFER_TOO_SMALL = 3,  /* the text did not fit; `needed` tells the size */
  ZAV_E_FAILED = 4,            /* the operation was refused by the files or did not complete */
  ZAV_E_INTERNAL = 5,          /* out of memory or another fault inside the library */
  ZAV_E_NOT_FOUND = 6,         /* (1.1) the databank asked for is not there */
  ZAV_STATUS_WIDTH_ = 0x7FFFFFFF
} zav_status;

/* The text of the last refused or failed operation of the calling thread; the empty text after
 * an operation that succeeded. Valid until this thread's next call; never null. */
ZAV_C_API const char* zav_last_error(void);

/* The parts of the calling thread's last failure (1.1): the file's path in Windows form, where
 * it lies on the host, and the reason in the host's words ("No such file or directory"), as
 * zav_last_error() tells them together. Path and host path are empty when the failure named no
 * file; the reason then is the text of zav_last_error() without the call's name. All three
 * empty after an operation that succeeded. It takes no lock and leaves the record as it is (it
 * is no operation of its own for zav_last_error()); ZAV_E_INVALID_ARGUMENT for an unknown part. */
typedef enum zav_failure_part {
  ZAV_FAILURE_PATH = 0,
  ZAV_FAILURE_HOST_PATH = 1,
  ZAV_FAILURE_REASON = 2,
  ZAV_FAILURE_PART_WIDTH_ = 0x7FFFFFFF
} zav_failure_part;
ZAV_C_API zav_status zav_last_failure(zav_failure_part part, char* out, size_t size,
                                      size_t* needed);

/* A short constant name of a status ("ZAV_E_BUFFER_TOO_SMALL"); "unknown status" for others. */
ZAV_C_API const char* zav_status_text(zav_status status);

/* The library's version, "major.minor.patch". */
ZAV_C_API const char* zav_version(void);

/* ---- The program folder ------------------------------------------------------------------ */

/* The program folder (1.1): where the activity logs, the default interface and outbox files
 * ("<app>.interface.POF") and the databanks named without a drive lie. It is the folder of the
 * running executable, which for a script is its interpreter's; a program run by an interpreter
 * names its own with zav_set_program_folder before its first other call, and a program started
 * by another can be given one by the environment variable ZAV_PROGRAM_FOLDER. The folder is a
 * full path in Windows form ("C:\Tools\Ledger") or a host path ("/srv/tools/ledger"); it must
 * exist and take new files, or ZAV_E_INVALID_ARGUMENT and nothing changes. It holds for the
 * rest of the run. */
ZAV_C_API zav_status zav_set_program_folder(const char* folder);
ZAV_C_API zav_status zav_program_folder(char* out, size_t size, size_t* needed);

/* ---- Waiting for other programs ------------------------------------------------------------ */

/* How long, in seconds, one wait lasts at most while a living program holds a lock that a call
 * needs (a swap file, the writers' turn of an interface file): from 0 to 3600, for the rest of
 * the run. 30 unless this call or the environment variable ZAV_WAIT_SECONDS sets another. A call
 * whose wait runs out returns ZAV_E_FAILED, and zav_last_error() names the lock's path and its
 * holder ("... is held by process 1 on host"). ZAV_E_INVALID_ARGUMENT for any other number. */
ZAV_C_API zav_status zav_set_wait_seconds(double seconds);
ZAV_C_API zav_status zav_wait_seconds(double* seconds);

/* ---- Activity logs ----------------------------------------------------------------------- */

typedef enum zav_log {
  ZAV_LOG_DATABANK = 0,   /* "Database_IO.log" */
  ZAV_LOG_INTERFACE = 1,  /* "VOK_use.log" */
  ZAV_LOG_STATUS = 2,     /* "STATUS.log" */
  ZAV_LOG_CONSOLE = 3,    /* "Console_use.log" */
  ZAV_LOG_WIDTH_ = 0x7FFFFFFF
} zav_log;

/* Clears the module's log in the program folder (keep_old non-zero: it becomes its ".x" copy)
 * and turns that module's logging on for the rest of the run. */
ZAV_C_API zav_status zav_reset_log(zav_log log, int keep_old);
/* Whether the module's logging is on (1) or off (0). */
ZAV_C_API zav_status zav_log_enabled(zav_log log, int* on);
/* Appends a line to a usage log of the program's own (Log::WriteUsageLog). */
ZAV_C_API zav_status zav_write_usage_log(const char* name, const char* text);

/* ---- Databanks ------------------------------------------------------------------------------ */

/* The key's value, trimmed (empty when there is none, or when the databank is missing). */
ZAV_C_API zav_status zav_query(const char* name, const char* key, char* out, size_t size,
                               size_t* needed);
/* The same, told apart (1.1): ZAV_E_NOT_FOUND when the databank is not there, ZAV_E_FAILED when
 * it cannot be read (with the reason), the empty text only for a key without a value.
 * ZAV_E_INVALID_ARGUMENT for a blank name or key. */
ZAV_C_API zav_status zav_query_existing(const char* name, const char* key, char* out,
                                        size_t size, size_t* needed);
/* Stores the value under the key (it reads back trimmed); a blank value removes it; a missing
 * databank is created. ZAV_E_INVALID_ARGUMENT for a blank name or key, a key with a line break or "=", or
 * a value with a line break; ZAV_E_FAILED when the databank could not be written (it keeps
 * every entry it had), naming its path, host path and the host's reason. */
ZAV_C_API zav_status zav_set_value(const char* name, const char* key, const char* value);
/* Removes every entry of the key; ZAV_E_FAILED when they could not be removed. The writing
 * calls below refuse a blank databank name alike. */
ZAV_C_API zav_status zav_remove_entry(const char* name, const char* key);

/* The path of the file a databank name stands for. */
ZAV_C_API zav_status zav_resolve_databank_path(const char* name, char* out, size_t size,
                                               size_t* needed);
/* The databank temporary folder (empty until the first databank call). */
ZAV_C_API zav_status zav_databank_temp_folder(char* out, size_t size, size_t* needed);
/* Empties every cache of this process; or those that concern one databank or key. */
ZAV_C_API zav_status zav_clear_caches(void);
ZAV_C_API zav_status zav_invalidate_caches(const char* text);
/* The memory, in bytes, that the images of unchanged databanks may take together in this
 * process (64 MiB unless set; 0 keeps none). ZAV_E_INVALID_ARGUMENT for a negative size. */
ZAV_C_API zav_status zav_set_image_budget(int64_t bytes);

/* The entry on a line of the databank, counted from 1: both texts empty when there is none.
 * Both buffers must be large enough, or neither is written. */
ZAV_C_API zav_status zav_query_by_line_number(const char* name, int32_t line, char* key_out,
                                              size_t key_size, size_t* key_needed,
                                              char* value_out, size_t value_size,
                                              size_t* value_needed);
/* The number of lines of the databank (0 for a missing one). */
ZAV_C_API zav_status zav_count_lines(const char* name, int32_t* count);

/* Makes sure the databank exists and carries its flags; deletes it (or, with
 * "Unreal delete = YES", marks it deleted). */
ZAV_C_API zav_status zav_create_databank(const char* name);
ZAV_C_API zav_status zav_delete_databank(const char* name);

/* ---- Serial lists (prefix + 1, prefix + 2, ...) ------------------------------------------ */

ZAV_C_API zav_status zav_next_serial_number(const char* name, const char* prefix,
                                            int32_t* number);
ZAV_C_API zav_status zav_append_serial(const char* name, const char* prefix, const char* value);
ZAV_C_API zav_status zav_simple_add_serial(const char* name, const char* prefix,
                                           const char* value, int32_t number);
/* The key of the last entry of the list that holds the value (empty when none). */
ZAV_C_API zav_status zav_find_serial(const char* name, const char* prefix, const char* value,
                                     char* out, size_t size, size_t* needed);
/* Its number (0 when none). */
ZAV_C_API zav_status zav_find_serial_number(const char* name, const char* prefix,
                                            const char* value, int32_t* number);
ZAV_C_API zav_status zav_remove_serial(const char* name, const char* prefix, const char* value);
ZAV_C_API zav_status zav_remove_all_serials(const char* name, const char* prefix);
/* The key of the last entry whose value contains the text (empty when none). */
ZAV_C_API zav_status zav_find_entry(const char* name, const char* text, char* out, size_t size,
                                    size_t* needed);

/* ---- Interface files ------------------------------------------------------------------------ */

/* The path an interface-file name stands for. */
ZAV_C_API zav_status zav_resolve_interface_path(const char* name, char* out, size_t size,
                                                size_t* needed);
/* Appends one entry. ZAV_E_INVALID_ARGUMENT for a blank path or text, or a text with a line
 * that begins with "---" (readers would take it for another entry; zav_last_error() says
 * which line); ZAV_E_FAILED when the entry could not be written whole. */
ZAV_C_API zav_status zav_write_interface_entry(const char* path, const char* text);
/* The text of the top entry, each line ended by CR LF (empty when there is none). */
ZAV_C_API zav_status zav_read_interface_file(const char* path, char* out, size_t size,
                                             size_t* needed);
/* Removes the top entry; `removed` (may be null) tells whether an entry left the file. */
ZAV_C_API zav_status zav_remove_top_entry(const char* path, int* removed);
/* Reads and removes the top entry in one step (empty when none was taken). An entry taken for
 * a buffer too small is kept: the next zav_take_top_entry of the same path returns it first. */
ZAV_C_API zav_status zav_take_top_entry(const char* path, char* out, size_t size,
                                        size_t* needed);
/* The text marked with its source line "SET SOURCE = <source>" (a blank or "0.0.0.0" source
 * is the local ID). */
ZAV_C_API zav_status zav_add_source_line(const char* source, const char* text, char* out,
                                         size_t size, size_t* needed);
/* A text split into its source and the text after the source line. */
ZAV_C_API zav_status zav_parse_source_line(const char* text, char* source_out,
                                           size_t source_size, size_t* source_needed,
                                           char* text_out, size_t text_size,
                                           size_t* text_needed);

/* ---- The STATUS registry ------------------------------------------------------------------ */

/* Registers the running program under the name: its running flag "Yes", date, time, path (the
 * program folder and the executable's name). ZAV_E_INVALID_ARGUMENT for a blank name. */
ZAV_C_API zav_status zav_register_application(const char* name);
/* Sets the running flag to "No". */
ZAV_C_API zav_status zav_unregister_application(const char* name);
/* Stores (a blank value removes) and reads a piece of information of an application. */
ZAV_C_API zav_status zav_register_information(const char* name, const char* info,
                                              const char* value);
ZAV_C_API zav_status zav_retrieve_information(const char* name, const char* info, char* out,
                                              size_t size, size_t* needed);
/* Whether the application has registered (1) at some time; whether its flag says running. */
ZAV_C_API zav_status zav_is_installed(const char* name, int* installed);
ZAV_C_API zav_status zav_is_running(const char* name, int* running);
/* The window style that asks for the started program's window minimised and not active. */
enum { ZAV_WINDOW_MINIMIZED_NO_FOCUS = 6 };
/* Starts the application from its registered path; starts it unless running and waits until
 * it reports itself running (at most 30 s). The window style is handed to the host, for
 * instance ZAV_WINDOW_MINIMIZED_NO_FOCUS. */
ZAV_C_API zav_status zav_run_application(const char* name, int32_t window_style);
ZAV_C_API zav_status zav_ensure_running(const char* name, int32_t window_style);
/* The time (hh:mm:ss), date (mm-dd-yyyy) and program path of its last registration. */
ZAV_C_API zav_status zav_get_run_time(const char* name, char* out, size_t size, size_t* needed);
ZAV_C_API zav_status zav_get_run_date(const char* name, char* out, size_t size, size_t* needed);
ZAV_C_API zav_status zav_get_run_path(const char* name, char* out, size_t size, size_t* needed);
/* The STATUS databank's path. */
ZAV_C_API zav_status zav_status_databank_path(char* out, size_t size, size_t* needed);
/* The local computer's ID (empty when none) and the pulse in milliseconds. */
ZAV_C_API zav_status zav_get_local_id(char* out, size_t size, size_t* needed);
ZAV_C_API zav_status zav_get_pulse(int32_t* pulse);

/* ---- Messages ----------------------------------------------------------------------------- */

typedef enum zav_receive_kind {
  ZAV_RECEIVE_INTERFACE = 0, /* the application's interface file (key N " interface") */
  ZAV_RECEIVE_OUTBOX = 1,    /* its outbox (key N " outbox") */
  ZAV_RECEIVE_KIND_WIDTH_ = 0x7FFFFFFF
} zav_receive_kind;

typedef enum zav_command {
  ZAV_COMMAND_IP = 1,           /* "Shell: IP," + parameter */
  ZAV_COMMAND_SYNCHRONIZE = 2,  /* "Shell: Please synchronize" */
  ZAV_COMMAND_SEND_ID = 3,      /* "Shell: Send ID" */
  ZAV_COMMAND_SEND_ID_LIST = 4, /* "Shell: Send ID List" */
  ZAV_COMMAND_ID = 5,           /* "Shell: ID," + parameter */
  ZAV_COMMAND_REMOVE = 6,       /* "Shell: Remove," + parameter */
  ZAV_COMMAND_STATUS = 7,       /* "Shell: Status," + parameter */
  ZAV_COMMAND_ECHO_REPLY = 8,   /* "Shell: Return, " + application + ": Echo reply" */
  ZAV_COMMAND_ZAV_PLUG = 9,     /* "Shell: ZAV Plug," + parameter */
  ZAV_COMMAND_WIDTH_ = 0x7FFFFFFF
} zav_command;

/* Appends a message to the message input file: "DO <text>" for an empty or "0.0.0.0" target,
 * otherwise "SENDTO [target] <text>"; an empty or "0.0.0.0" source goes out as the local ID.
 * ZAV_E_INVALID_ARGUMENT for a message that would forge another (a text line that begins with
 * "---", a line break in the source or target; zav_last_error() says which); ZAV_E_FAILED when
 * the root databank names no message input file or it could not be written. The other sending
 * calls refuse the same way. */
ZAV_C_API zav_status zav_send_message(const char* source, const char* target, const char* text);
/* Sends the text to the sender of the last message received (by any thread: see
 * zav_receive_message_from). */
ZAV_C_API zav_status zav_send_reply(const char* text);
/* Takes the top message of the application's file (empty when none). A message taken for a
 * buffer too small is kept: the next zav_receive_message of the same application and kind
 * returns it first. */
ZAV_C_API zav_status zav_receive_message(const char* app, zav_receive_kind kind, char* out,
                                         size_t size, size_t* needed);
/* The sender of the last message received, by any thread of the process. */
ZAV_C_API zav_status zav_last_sender(char* out, size_t size, size_t* needed);
/* zav_receive_message that gives the message's text and its sender together (1.1), so that a
 * thread needs no zav_last_sender, which another thread's receive may have changed meanwhile.
 * Both buffers must be large enough, or neither is written and the message is kept, as by
 * zav_receive_message (the two calls share what they keep). A reply goes to the sender with
 * zav_send_message(source, sender, text). */
ZAV_C_API zav_status zav_receive_message_from(const char* app, zav_receive_kind kind,
                                              char* text_out, size_t text_size,
                                              size_t* text_needed, char* sender_out,
                                              size_t sender_size, size_t* sender_needed);
/* Sends a control command as a "DO" message from the source computer (empty: this one). */
ZAV_C_API zav_status zav_send_control_command(const char* app, const char* source,
                                              zav_command command, const char* parameter);

#ifdef __cplusplus
}
#endif

#endif /* ZAV_ZAV_C_H */
