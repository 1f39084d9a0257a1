/* The loopback example in C, through the shared library's C interface: registers as
 * "CLoopback", points the message input file and its own interface file at one file, sends a
 * message and receives it again.
 *
 * Run it with ZAV_DRIVE_C naming an empty folder to keep away from the real C:\FileLoc. */

#include <zav/zav_c.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Stops the program with the library's own words when a call did not succeed. */
static void Check(zav_status status, const char* what) {
  if (status == ZAV_OK) return;
  fprintf(stderr, "%s: %s (%s)\n", what, zav_last_error(), zav_status_text(status));
  exit(1);
}

/* A text out of the library in a buffer of the size it asks for; the caller frees it. */
static char* ReceiveMessage(const char* app) {
  size_t needed = 0;
  zav_status status = zav_receive_message(app, ZAV_RECEIVE_INTERFACE, NULL, 0, &needed);
  if (status != ZAV_E_BUFFER_TOO_SMALL) Check(status, "receive");
  char* text = malloc(needed);
  if (!text) exit(1);
  /* The message taken by the first call was kept for this one. */
  Check(zav_receive_message(app, ZAV_RECEIVE_INTERFACE, text, needed, NULL), "receive");
  return text;
}

int main(void) {
  const char* name = "CLoopback";
  char folder[512], box[600], sender[64];
  printf("libzav %s through the C interface\n", zav_version());

  Check(zav_register_application(name), "register");
  Check(zav_databank_temp_folder(folder, sizeof folder, NULL), "temporary folder");
  snprintf(box, sizeof box, "%s\\CLoopback.interface.POF", folder);
  Check(zav_set_value("C:\\FileLoc", "ZAVC PO Input", box), "message input file");
  Check(zav_set_value("C:\\FileLoc", "CLoopback interface", box), "interface file");

  Check(zav_send_message("", "", "Hello from C"), "send");
  char* received = ReceiveMessage(name);
  Check(zav_last_sender(sender, sizeof sender, NULL), "last sender");
  printf("received: [%s] from [%s]\n", received, sender);

  Check(zav_unregister_application(name), "unregister");
  const int same = strcmp(received, "DO Hello from C") == 0;
  free(received);
  return same ? 0 : 1;
}
