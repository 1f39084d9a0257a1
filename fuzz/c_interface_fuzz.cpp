// The C interface with arbitrary arguments: texts of any bytes, null pointers, buffers of any
// size down to none. Every call must return a known status with an error text exactly when it
// did not succeed, write a text only when it succeeded and only within the size given, and
// write nothing into the buffer when it did not.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/drive.h"
#include "zav/zav_c.h"

namespace {

// Reads the input as the arguments of a run of calls.
class Arguments {
 public:
  Arguments(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  // A text of up to 63 bytes from the input, or a null pointer.
  const char* Text() {
    const uint8_t length = Byte();
    if (length == 0xFF) return nullptr;
    std::string& text = texts_.emplace_back();
    for (int i = 0; i < (length & 63) && More(); ++i) text += static_cast<char>(Byte());
    return text.c_str();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  std::deque<std::string> texts_;  // stays where it is while more are added
};

constexpr char kCanary = '\x5A';
constexpr size_t kUntold = SIZE_MAX;

// A buffer for a text out, with room before and after it that nothing may touch.
struct Buffer {
  char bytes[8 + 256 + 8];
  char* out = nullptr;
  size_t size = 0;
  size_t needed = kUntold;  // stays so when the call has no use for this buffer

  explicit Buffer(Arguments& in) {
    std::memset(bytes, kCanary, sizeof bytes);
    const uint8_t shape = in.Byte();
    size = shape & 0x80 ? 256 : shape & 15;
    if (!(shape & 0x40)) out = bytes + 8;
  }
  // What a call that gave `status` may have left in the buffer.
  void Check(zav_status status) const {
    const bool used = needed != kUntold;
    const size_t written = status == ZAV_OK && used ? needed : 0;
    if (status == ZAV_OK && used && (needed == 0 || needed > size)) abort();
    if (written && out[needed - 1] != '\0') abort();
    if (written && std::strlen(out) + 1 > needed) abort();
    for (size_t i = 0; i < sizeof bytes; ++i) {
      const bool inText = out && bytes + i >= out && bytes + i < out + written;
      if (!inText && bytes[i] != kCanary) abort();
    }
  }
};

using Call = std::function<zav_status(Arguments&, Buffer&, Buffer&)>;

// The calls, each taking its arguments from the input. Starting programs (zav_run_application,
// zav_ensure_running) and the logs, which would fill the program folder, are left out.
const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_query(a.Text(), a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer&, Buffer&) { return zav_set_value(a.Text(), a.Text(), a.Text()); },
      [](Arguments& a, Buffer&, Buffer&) { return zav_remove_entry(a.Text(), a.Text()); },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_resolve_databank_path(a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer& b, Buffer& c) {
        return zav_query_by_line_number(a.Text(), static_cast<int8_t>(a.Byte()), b.out, b.size,
                                        &b.needed, c.out, c.size, &c.needed);
      },
      [](Arguments& a, Buffer&, Buffer&) {
        int32_t lines = 0;
        return zav_count_lines(a.Text(), a.Byte() & 1 ? &lines : nullptr);
      },
      [](Arguments& a, Buffer&, Buffer&) { return zav_invalidate_caches(a.Text()); },
      [](Arguments& a, Buffer&, Buffer&) { return zav_create_databank(a.Text()); },
      [](Arguments& a, Buffer&, Buffer&) { return zav_delete_databank(a.Text()); },
      [](Arguments& a, Buffer&, Buffer&) {
        return zav_append_serial(a.Text(), a.Text(), a.Text());
      },
      [](Arguments& a, Buffer&, Buffer&) {
        return zav_simple_add_serial(a.Text(), a.Text(), a.Text(), static_cast<int8_t>(a.Byte()));
      },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_find_serial(a.Text(), a.Text(), a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer&, Buffer&) {
        return zav_remove_serial(a.Text(), a.Text(), a.Text());
      },
      [](Arguments& a, Buffer&, Buffer&) { return zav_remove_all_serials(a.Text(), a.Text()); },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_find_entry(a.Text(), a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer&, Buffer&) { return zav_write_interface_entry(a.Text(), a.Text()); },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_read_interface_file(a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer&, Buffer&) { return zav_remove_top_entry(a.Text(), nullptr); },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_take_top_entry(a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_add_source_line(a.Text(), a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer& b, Buffer& c) {
        return zav_parse_source_line(a.Text(), b.out, b.size, &b.needed, c.out, c.size, &c.needed);
      },
      [](Arguments& a, Buffer&, Buffer&) {
        return zav_register_information(a.Text(), a.Text(), a.Text());
      },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_retrieve_information(a.Text(), a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments& a, Buffer&, Buffer&) {
        int running = 0;
        return zav_is_running(a.Text(), a.Byte() & 1 ? &running : nullptr);
      },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_get_run_path(a.Text(), b.out, b.size, &b.needed);
      },
      [](Arguments&, Buffer& b, Buffer&) { return zav_get_local_id(b.out, b.size, &b.needed); },
      [](Arguments& a, Buffer&, Buffer&) { return zav_send_message(a.Text(), a.Text(), a.Text()); },
      [](Arguments& a, Buffer& b, Buffer&) {
        return zav_receive_message(a.Text(), static_cast<zav_receive_kind>(a.Byte() % 3), b.out,
                                   b.size, &b.needed);
      },
      [](Arguments&, Buffer& b, Buffer&) { return zav_last_sender(b.out, b.size, &b.needed); },
      [](Arguments& a, Buffer&, Buffer&) {
        return zav_send_control_command(a.Text(), a.Text(), static_cast<zav_command>(a.Byte() % 11),
                                        a.Text());
      },
      [](Arguments& a, Buffer&, Buffer&) {
        int on = 0;
        return zav_log_enabled(static_cast<zav_log>(a.Byte() % 5), &on);
      },
  };
  return calls;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDrive::Make();
  // A name whose ":" does not follow a drive letter is a relative path, which lies in the
  // current folder: the run stands in the drive's folder, so that no such name reaches another.
  if (chdir(getenv("ZAV_DRIVE_C")) != 0) abort();
  Platform::AppendToFile("C:\\FileLoc",
                         "ZAVC PO Input = C:\\in.POF\r\nFuzz interface = C:\\in.POF\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Arguments in(data, size);
  for (int calls = 0; calls < 8 && in.More(); ++calls) {
    const Call& call = Calls()[in.Byte() % Calls().size()];
    Buffer first(in);
    Buffer second(in);
    const zav_status status = call(in, first, second);
    if (status < ZAV_OK || status > ZAV_E_INTERNAL || status == ZAV_E_INTERNAL) abort();
    if ((status == ZAV_OK) != (zav_last_error()[0] == '\0')) abort();
    first.Check(status);
    second.Check(status);
  }
  return 0;
}
