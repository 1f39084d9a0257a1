/* A program that read a large databank ends as cleanly as any other: the library keeps such a
 * file open while its image is held (the index that answers later reads), and closes it as the
 * program's static state goes away at exit. The test is the program's exit status. Runs on a
 * drive C: of its own (ZAV_DRIVE_C). */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zav/zav_c.h"

#define LINES 2000 /* about 120 KB, well past the length from which images are indexed */

int main(void) {
  const char* drive = getenv("ZAV_DRIVE_C");
  char path[4096];
  if (!drive || strlen(drive) > sizeof path - 16) {
    printf("ZAV_DRIVE_C names no folder\n");
    return 1;
  }
  snprintf(path, sizeof path, "%s/large.bank", drive);
  FILE* bank = fopen(path, "wb");
  if (!bank) {
    printf("cannot write %s\n", path);
    return 1;
  }
  for (int i = 0; i < LINES; ++i) {
    fprintf(bank, "Key %d = value number %d, with words enough to make a long line\r\n", i, i);
  }
  fclose(bank);

  char value[128];
  const char* expected = "value number 1999, with words enough to make a long line";
  if (zav_query("C:\\large.bank", "Key 1999", value, sizeof value, NULL) != ZAV_OK ||
      strcmp(value, expected) != 0) {
    printf("read [%s], expected [%s] (%s)\n", value, expected, zav_last_error());
    return 1;
  }
  return 0;
}
