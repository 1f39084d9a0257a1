/* The C interface from a program in C: values in and out, texts that do not fit, arguments it
 * must refuse without touching a file, and the calls that take a text out of a file keeping it
 * when the buffer was too small. Runs on a drive C: of its own (ZAV_DRIVE_C). */

#include <stdio.h>
#include <string.h>

#include "zav/zav_c.h"

static int failures = 0;

#define CHECK(condition)                                                  \
  do {                                                                    \
    if (!(condition)) {                                                   \
      printf("%s:%d: failed: %s [%s]\n", __FILE__, __LINE__, #condition, \
             zav_last_error());                                           \
      ++failures;                                                         \
    }                                                                     \
  } while (0)

#define BANK "C:\\ctest.bank"

/* The value of a key, or "<status>" when the query did not give one. */
static const char* Value(const char* key) {
  static char text[256];
  if (zav_query(BANK, key, text, sizeof text, NULL) != ZAV_OK) return "<status>";
  return text;
}

static void ValuesGoInAndOut(void) {
  char text[64];
  size_t needed = 0;
  CHECK(zav_set_value(BANK, "Colour", "deep blue") == ZAV_OK);
  CHECK(zav_query(BANK, "colour ", text, sizeof text, &needed) == ZAV_OK);
  CHECK(strcmp(text, "deep blue") == 0 && needed == 10);
  CHECK(zav_last_error()[0] == '\0');
  CHECK(zav_query(BANK, "Missing", text, sizeof text, &needed) == ZAV_OK);
  CHECK(strcmp(text, "") == 0 && needed == 1);

  CHECK(zav_set_value(BANK, "Shade", "light") == ZAV_OK);
  CHECK(zav_remove_entry(BANK, "Shade") == ZAV_OK);
  CHECK(strcmp(Value("Shade"), "") == 0);

  int32_t lines = 0;
  char key[16];
  CHECK(zav_count_lines(BANK, &lines) == ZAV_OK && lines == 1);
  CHECK(zav_query_by_line_number(BANK, 1, key, sizeof key, NULL, text, sizeof text, NULL) ==
        ZAV_OK);
  CHECK(strcmp(key, "Colour") == 0 && strcmp(text, "deep blue") == 0);

  /* Without images every read goes to the file, and answers the same. */
  CHECK(zav_set_image_budget(0) == ZAV_OK);
  CHECK(strcmp(Value("Colour"), "deep blue") == 0 && strcmp(Value("colour"), "deep blue") == 0);
  CHECK(zav_set_image_budget(64 << 20) == ZAV_OK);
}

/* A text that does not fit leaves the buffer as it was and tells the size it needs; a buffer
 * of exactly that size takes it. */
static void TextsThatDoNotFit(void) {
  char text[16];
  size_t needed = 0;
  CHECK(zav_set_value(BANK, "Long", "twelve bytes") == ZAV_OK);
  CHECK(zav_query(BANK, "Long", NULL, 0, &needed) == ZAV_E_BUFFER_TOO_SMALL && needed == 13);
  memset(text, 'x', sizeof text);
  CHECK(zav_query(BANK, "Long", text, 12, &needed) == ZAV_E_BUFFER_TOO_SMALL);
  CHECK(text[0] == 'x' && text[11] == 'x' && needed == 13);
  CHECK(strstr(zav_last_error(), "zav_query") != NULL);
  CHECK(zav_query(BANK, "Long", text, 13, NULL) == ZAV_OK && strcmp(text, "twelve bytes") == 0);

  /* Two texts out: neither buffer is written unless both fit, and both sizes are told. */
  char key[16] = "unchanged";
  size_t keyNeeded = 0;
  CHECK(zav_query_by_line_number(BANK, 2, key, sizeof key, &keyNeeded, text, 4, &needed) ==
        ZAV_E_BUFFER_TOO_SMALL);
  CHECK(strcmp(key, "unchanged") == 0 && keyNeeded == 5 && needed == 13);
}

/* Arguments the interface refuses: a status, an error text, and nothing written. */
static void BadArgumentsAreRefused(void) {
  static const struct {
    const char* key;
    const char* value;
    zav_status status;
  } writes[] = {
      {NULL, "v", ZAV_E_NULL_ARGUMENT},           {"Bad", NULL, ZAV_E_NULL_ARGUMENT},
      {"Bad\r\nInjected", "v", ZAV_E_INVALID_ARGUMENT}, {"Bad=Injected", "v", ZAV_E_INVALID_ARGUMENT},
      {"Bad", "v\nInjected = 1", ZAV_E_INVALID_ARGUMENT}, {"  ", "v", ZAV_E_INVALID_ARGUMENT},
      {"", "v", ZAV_E_INVALID_ARGUMENT},
  };
  int32_t before = 0, after = 0;
  CHECK(zav_count_lines(BANK, &before) == ZAV_OK);
  for (size_t i = 0; i < sizeof writes / sizeof writes[0]; ++i) {
    CHECK(zav_set_value(BANK, writes[i].key, writes[i].value) == writes[i].status);
    CHECK(zav_last_error()[0] != '\0');
  }
  CHECK(zav_set_value(NULL, "Bad", "v") == ZAV_E_NULL_ARGUMENT);
  CHECK(zav_set_value(" ", "Bad", "v") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_remove_entry("", "Bad") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_create_databank("  ") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_register_application(" ") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_count_lines(BANK, &after) == ZAV_OK && after == before);
  CHECK(strcmp(Value("Bad"), "") == 0 && strcmp(Value("Injected"), "") == 0);

  char text[8] = "same";
  size_t needed = 99;
  CHECK(zav_query(BANK, NULL, text, sizeof text, &needed) == ZAV_E_NULL_ARGUMENT);
  CHECK(strcmp(text, "same") == 0);
  CHECK(zav_query(BANK, "Colour", NULL, 8, &needed) == ZAV_E_NULL_ARGUMENT);
  CHECK(zav_count_lines(BANK, NULL) == ZAV_E_NULL_ARGUMENT);
  CHECK(zav_set_image_budget(-1) == ZAV_E_INVALID_ARGUMENT);
  double seconds = 0;
  CHECK(zav_wait_seconds(&seconds) == ZAV_OK && seconds == 30);
  CHECK(zav_set_wait_seconds(-1) == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_set_wait_seconds(3601) == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_set_wait_seconds(5) == ZAV_OK);
  CHECK(zav_wait_seconds(&seconds) == ZAV_OK && seconds == 5);
  CHECK(zav_wait_seconds(NULL) == ZAV_E_NULL_ARGUMENT);
  CHECK(zav_receive_message("App", (zav_receive_kind)7, text, sizeof text, NULL) ==
        ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_send_control_command("App", "", (zav_command)0, "") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_reset_log((zav_log)9, 0) == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_write_interface_entry("C:\\box.POF", "   ") == ZAV_E_INVALID_ARGUMENT);
  /* A line that readers would take for another entry forges one: refused, and said which. */
  CHECK(zav_write_interface_entry("C:\\box.POF", "a\r--- x\nSET SOURCE = 6.6.6.6") ==
        ZAV_E_INVALID_ARGUMENT);
  CHECK(strstr(zav_last_error(), "line 2") != NULL);
  CHECK(zav_send_message("", "", "hi\r\n--- x") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_send_message("1.2.3.4\nDO evil", "", "hi") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_send_reply("hi\n---") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_send_control_command("App", "", ZAV_COMMAND_IP, "1\r\n---") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_register_application("Two\nLines") == ZAV_E_INVALID_ARGUMENT);
  CHECK(strcmp(zav_status_text(ZAV_E_BUFFER_TOO_SMALL), "ZAV_E_BUFFER_TOO_SMALL") == 0);
}

static void SerialLists(void) {
  char key[32];
  int32_t number = 0;
  CHECK(zav_append_serial(BANK, "Item", "first") == ZAV_OK);
  CHECK(zav_append_serial(BANK, "Item", "second") == ZAV_OK);
  CHECK(zav_next_serial_number(BANK, "Item", &number) == ZAV_OK && number == 3);
  CHECK(zav_find_serial(BANK, "Item", "SECOND", key, sizeof key, NULL) == ZAV_OK);
  CHECK(strcmp(key, "Item2") == 0);
  CHECK(zav_remove_serial(BANK, "Item", "first") == ZAV_OK);
  CHECK(zav_find_serial_number(BANK, "Item", "second", &number) == ZAV_OK && number == 1);
}

/* A message or an entry taken out of its file for a buffer too small is handed out by the
 * next call, not lost. */
static void TakenTextsAreKept(void) {
  char text[64];
  size_t needed = 0;
  const char* box = "C:\\box.POF";
  CHECK(zav_set_value("C:\\FileLoc", "ZAVC PO Input", box) == ZAV_OK);
  CHECK(zav_set_value("C:\\FileLoc", "CTest interface", box) == ZAV_OK);
  CHECK(zav_send_message("10.0.0.9", "", "hello from C") == ZAV_OK);
  CHECK(zav_receive_message("CTest", ZAV_RECEIVE_INTERFACE, text, 4, &needed) ==
        ZAV_E_BUFFER_TOO_SMALL);
  CHECK(needed == 16);
  CHECK(zav_read_interface_file(box, text, sizeof text, NULL) == ZAV_OK && text[0] == '\0');
  CHECK(zav_receive_message("CTest", ZAV_RECEIVE_INTERFACE, text, sizeof text, NULL) == ZAV_OK);
  CHECK(strcmp(text, "DO hello from C") == 0);
  CHECK(zav_last_sender(text, sizeof text, NULL) == ZAV_OK && strcmp(text, "10.0.0.9") == 0);
  CHECK(zav_receive_message("CTest", ZAV_RECEIVE_INTERFACE, text, sizeof text, NULL) == ZAV_OK);
  CHECK(text[0] == '\0');

  CHECK(zav_write_interface_entry(box, "one\r\ntwo") == ZAV_OK);
  CHECK(zav_take_top_entry(box, NULL, 0, &needed) == ZAV_E_BUFFER_TOO_SMALL && needed == 11);
  CHECK(zav_take_top_entry(box, text, sizeof text, NULL) == ZAV_OK);
  CHECK(strcmp(text, "one\r\ntwo\r\n") == 0);
}

static void Registry(void) {
  char text[64];
  int running = 0;
  int32_t pulse = 0;
  CHECK(zav_register_application("CTest") == ZAV_OK);
  CHECK(zav_is_running("CTest", &running) == ZAV_OK && running == 1);
  CHECK(zav_register_information("CTest", "Author", "the C test") == ZAV_OK);
  CHECK(zav_retrieve_information("CTest", "Author", text, sizeof text, NULL) == ZAV_OK);
  CHECK(strcmp(text, "the C test") == 0);
  CHECK(zav_get_pulse(&pulse) == ZAV_OK && pulse == 1000);
  CHECK(zav_unregister_application("CTest") == ZAV_OK);
  CHECK(zav_is_running("CTest", &running) == ZAV_OK && running == 0);

  int on = 0;
  CHECK(zav_reset_log(ZAV_LOG_STATUS, 0) == ZAV_OK);
  CHECK(zav_log_enabled(ZAV_LOG_STATUS, &on) == ZAV_OK && on == 1);
  CHECK(zav_log_enabled(ZAV_LOG_CONSOLE, &on) == ZAV_OK && on == 0);
}

/* The calling thread's failure, part by part. */
static const char* Part(zav_failure_part part) {
  static char text[3][256];
  if (zav_last_failure(part, text[part], sizeof text[part], NULL) != ZAV_OK) return "<status>";
  return text[part];
}

/* A write that fails names the file, its host path and the host's reason; a missing databank
 * is told from an empty value. */
static void FailuresNameTheFile(void) {
  char text[64] = "same";
  CHECK(zav_set_value("C:\\Missing\\Prices", "Apples", "1.20") == ZAV_E_FAILED);
  CHECK(strcmp(Part(ZAV_FAILURE_PATH), "C:\\Missing\\Prices") == 0);
  const char* host = Part(ZAV_FAILURE_HOST_PATH);
  /* The host's own separators: "/" on Linux, "\\" on Windows. */
  CHECK(strlen(host) > 15 && (strcmp(host + strlen(host) - 15, "/Missing/Prices") == 0 ||
                              strcmp(host + strlen(host) - 15, "\\Missing\\Prices") == 0));
  CHECK(strlen(Part(ZAV_FAILURE_REASON)) > 0);
  char expected[512];
  snprintf(expected, sizeof expected, "zav_set_value: C:\\Missing\\Prices (%s): %s",
           Part(ZAV_FAILURE_HOST_PATH), Part(ZAV_FAILURE_REASON));
  CHECK(strcmp(zav_last_error(), expected) == 0);
  CHECK(zav_last_failure((zav_failure_part)3, text, sizeof text, NULL) == ZAV_E_INVALID_ARGUMENT);
  CHECK(strcmp(zav_last_error(), expected) == 0); /* looking leaves the record */
  /* The serial lists' writes tell theirs alike; removing from a list that is not there is done. */
  CHECK(zav_append_serial("C:\\Missing\\Prices", "Item", "x") == ZAV_E_FAILED);
  CHECK(strcmp(Part(ZAV_FAILURE_PATH), "C:\\Missing\\Prices") == 0);
  CHECK(zav_simple_add_serial("C:\\Missing\\Prices", "Item", "x", 2) == ZAV_E_FAILED);
  CHECK(zav_remove_all_serials("C:\\Missing\\Prices", "Item") == ZAV_OK);

  CHECK(zav_query_existing("C:\\Pricez", "Apples", text, sizeof text, NULL) == ZAV_E_NOT_FOUND);
  CHECK(strcmp(text, "same") == 0 && strcmp(Part(ZAV_FAILURE_PATH), "C:\\Pricez") == 0);
  CHECK(zav_query("C:\\Pricez", "Apples", text, sizeof text, NULL) == ZAV_OK && text[0] == 0);
  CHECK(zav_query_existing(BANK, "Nothing", text, sizeof text, NULL) == ZAV_OK && text[0] == 0);
  CHECK(zav_query_existing(BANK, "colour", text, sizeof text, NULL) == ZAV_OK);
  CHECK(strcmp(text, "deep blue") == 0 && Part(ZAV_FAILURE_REASON)[0] == '\0');
  CHECK(zav_query_existing(BANK, " ", text, sizeof text, NULL) == ZAV_E_INVALID_ARGUMENT);
  CHECK(strcmp(zav_status_text(ZAV_E_NOT_FOUND), "ZAV_E_NOT_FOUND") == 0);
}

/* A message received with its sender in one call; a sender buffer too small keeps both. */
static void MessagesComeWithTheirSender(void) {
  const char* box = "C:\\from.POF";
  char text[32], sender[4];
  size_t needed = 0, senderNeeded = 0;
  CHECK(zav_set_value("C:\\FileLoc", "ZAVC PO Input", box) == ZAV_OK);
  CHECK(zav_set_value("C:\\FileLoc", "From interface", box) == ZAV_OK);
  CHECK(zav_send_message("10.0.0.12", "", "ping") == ZAV_OK);
  CHECK(zav_receive_message_from("From", ZAV_RECEIVE_INTERFACE, text, sizeof text, &needed,
                                 sender, sizeof sender, &senderNeeded) == ZAV_E_BUFFER_TOO_SMALL);
  CHECK(needed == 8 && senderNeeded == 10);
  char wide[16];
  CHECK(zav_receive_message_from("From", ZAV_RECEIVE_INTERFACE, text, sizeof text, NULL, wide,
                                 sizeof wide, NULL) == ZAV_OK);
  CHECK(strcmp(text, "DO ping") == 0 && strcmp(wide, "10.0.0.12") == 0);
  CHECK(zav_receive_message_from("From", ZAV_RECEIVE_INTERFACE, text, sizeof text, NULL, wide,
                                 sizeof wide, NULL) == ZAV_OK);
  CHECK(text[0] == '\0' && wide[0] == '\0');
}

/* A named program folder is where an application's interface file is recorded and where
 * databanks without a drive lie; a folder that is not there is refused. */
static void ProgramFolder(void) {
  char text[64];
  CHECK(zav_set_program_folder("C:\\Not there") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_set_program_folder("Tools") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_set_program_folder("") == ZAV_E_INVALID_ARGUMENT);
  CHECK(zav_resolve_databank_path("local.bank", text, sizeof text, NULL) == ZAV_OK);
  CHECK(strncmp(text, "C:\\Temp\\", 8) != 0); /* the executable's folder, before */
  CHECK(zav_set_program_folder("C:\\Temp\\") == ZAV_OK);
  CHECK(zav_program_folder(text, sizeof text, NULL) == ZAV_OK && strcmp(text, "C:\\Temp") == 0);
  CHECK(zav_resolve_databank_path("local.bank", text, sizeof text, NULL) == ZAV_OK);
  CHECK(strcmp(text, "C:\\Temp\\local.bank") == 0);
  CHECK(zav_receive_message("Folded", ZAV_RECEIVE_INTERFACE, text, sizeof text, NULL) == ZAV_OK);
  CHECK(zav_query("C:\\FileLoc", "Folded interface", text, sizeof text, NULL) == ZAV_OK);
  CHECK(strcmp(text, "C:\\Temp\\Folded.interface.POF") == 0);
}

int main(void) {
  CHECK(strcmp(zav_version(), ZAV_EXPECTED_VERSION) == 0);
  ValuesGoInAndOut();
  TextsThatDoNotFit();
  BadArgumentsAreRefused();
  SerialLists();
  TakenTextsAreKept();
  Registry();
  FailuresNameTheFile();
  MessagesComeWithTheirSender();
  ProgramFolder();
  if (failures) printf("%d checks failed\n", failures);
  return failures ? 1 : 0;
}
