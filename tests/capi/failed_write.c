/* Writes one value through the C interface (arguments: databank, key, value) and prints what
 * zav_last_error() says of it: for the Python tests, which hold it to what Python and zav say
 * of the same write. Exits with the call's status. */

#include <stdio.h>

#include "zav/zav_c.h"

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  const zav_status status = zav_set_value(argv[1], argv[2], argv[3]);
  printf("%s\n", zav_last_error());
  return (int)status;
}
