// The interface-file calls of the C interface: entries and source lines.

#include "capi/call.h"
#include "capi/kept.h"
#include "zav/file.h"
#include "zav/status.h"

using CApi::Out;

extern "C" {

zav_status zav_resolve_interface_path(const char* name, char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_resolve_interface_path", {out, size, needed, "out"},
                         [&] { return File::ResolveInterfacePath(CApi::Text(name, "name")); });
}

zav_status zav_write_interface_entry(const char* path, const char* text) {
  return CApi::Run("zav_write_interface_entry", [&] {
    const std::string file = CApi::Filled(path, "path");
    const std::string entry = CApi::Filled(text, "text");
    if (const std::string problem = File::EntryTextProblem(entry); !problem.empty())
      CApi::Refuse(ZAV_E_INVALID_ARGUMENT, problem);
    CApi::RequireWritten(File::WriteInterfaceEntry(file, entry), File::ResolveInterfacePath(file),
                         "the entry could not be written whole");
  });
}

zav_status zav_read_interface_file(const char* path, char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_read_interface_file", {out, size, needed, "out"},
                         [&] { return File::ReadInterfaceFile(CApi::Text(path, "path")); });
}

zav_status zav_remove_top_entry(const char* path, int* removed) {
  return CApi::Run("zav_remove_top_entry", [&] {
    const std::string file = CApi::Text(path, "path");
    const bool gone = File::RemoveTopEntry(file);
    if (!gone)
      CApi::RequireNoWaitFailure(File::ResolveInterfacePath(file),
                                 "the top entry could not be removed");
    if (removed) *removed = CApi::Flag(gone);
  });
}

zav_status zav_take_top_entry(const char* path, char* out, size_t size, size_t* needed) {
  return CApi::Run("zav_take_top_entry", [&] {
    const Out entry{out, size, needed, "out"};
    entry.Check();
    std::string resolved = CApi::Text(path, "path");
    const std::string slot = "entry\n" + resolved;
    CApi::Taken taken;
    if (auto kept = CApi::TakeKept(slot)) {
      taken = std::move(*kept);
    } else {
      File::TakeTopEntry(resolved, taken.text);
      if (taken.text.empty())
        CApi::RequireNoWaitFailure(File::ResolveInterfacePath(resolved),
                                   "the top entry could not be taken");
    }
    CApi::GiveOrKeep(slot, entry, taken);
  });
}

zav_status zav_add_source_line(const char* source, const char* text, char* out, size_t size,
                               size_t* needed) {
  return CApi::RunGiving("zav_add_source_line", {out, size, needed, "out"}, [&] {
    return File::AddSourceLine(CApi::Text(source, "source"), CApi::Text(text, "text"),
                               STATUS::GetLocalID);
  });
}

zav_status zav_parse_source_line(const char* text, char* source_out, size_t source_size,
                                 size_t* source_needed, char* text_out, size_t text_size,
                                 size_t* text_needed) {
  return CApi::Run("zav_parse_source_line", [&] {
    const Out source{source_out, source_size, source_needed, "source_out"};
    const Out rest{text_out, text_size, text_needed, "text_out"};
    source.Check();
    rest.Check();
    const TextPair record = File::ParseSourceLine(CApi::Text(text, "text"), STATUS::GetLocalID);
    CApi::GiveBoth(source, record.first, rest, record.second);
  });
}

}  // extern "C"
