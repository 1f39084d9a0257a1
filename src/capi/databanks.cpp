// The databank calls of the C interface: values, paths, caches, lines, flags.

#include "capi/call.h"
#include "data/writing.h"
#include "zav/data.h"

using CApi::Out;

extern "C" {

zav_status zav_query(const char* name, const char* key, char* out, size_t size, size_t* needed) {
  // The arguments are converted inside the body and not before it, so that RunGiving can turn a
  // refused name or key into the returned status. A lookup reads its key with Text, while the
  // calls that change entries read theirs with Key, so only those hold it to the rules of a key.
  return CApi::RunGiving("zav_query", {out, size, needed, "out"}, [&] {
    return Data::Query(CApi::Text(name, "name"), CApi::Text(key, "key"));
  });
}

zav_status zav_set_value(const char* name, const char* key, const char* value) {
  return CApi::Run("zav_set_value", [&] {
    // WriteValue reports by its result, so Require has to look at it: without that a false result
    // would be lost and the call would end as if the value had been written.
    CApi::Require(Data::WriteValue(CApi::Text(name, "name"), CApi::Key(key, "key"),
                                   CApi::Value(value, "value")),
                  "the databank could not be written");
  });
}

zav_status zav_remove_entry(const char* name, const char* key) {
  return CApi::Run("zav_remove_entry", [&] {
    // As with a write, a false result has to become an error here, because the caller sees nothing
    // but the status.
    CApi::Require(Data::RemoveValue(CApi::Text(name, "name"), CApi::Key(key, "key")),
                  "the entries could not be removed");
  });
}

zav_status zav_resolve_databank_path(const char* name, char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_resolve_databank_path", {out, size, needed, "out"},
                         [&] { return Data::ResolveDatabankPath(CApi::Text(name, "name")); });
}

zav_status zav_databank_temp_folder(char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_databank_temp_folder", {out, size, needed, "out"},
                         [&] { return Data::DatabankTempFolder(); });
}

zav_status zav_clear_caches(void) {
  return CApi::Run("zav_clear_caches", [] { Data::ClearCaches(); });
}

zav_status zav_invalidate_caches(const char* text) {
  return CApi::Run("zav_invalidate_caches",
                   [&] { Data::InvalidateCaches(CApi::Text(text, "text")); });
}

zav_status zav_set_image_budget(int64_t bytes) {
  return CApi::Run("zav_set_image_budget", [&] {
    // Zero is let through and only a negative count is refused. The test stands before the
    // setting, so that a refused call leaves the budget as it was.
    if (bytes < 0) CApi::Refuse(ZAV_E_INVALID_ARGUMENT, "bytes is negative");
    Data::SetImageBudget(bytes);
  });
}

zav_status zav_query_by_line_number(const char* name, int32_t line, char* key_out, size_t key_size,
                                    size_t* key_needed, char* value_out, size_t value_size,
                                    size_t* value_needed) {
  return CApi::Run("zav_query_by_line_number", [&] {
    const Out key{key_out, key_size, key_needed, "key_out"};
    const Out value{value_out, value_size, value_needed, "value_out"};
    // Both outputs are checked before the databank is read, so that an unusable second buffer is
    // found before any work is done.
    key.Check();
    value.Check();
    const TextPair entry = Data::QueryByLineNumber(CApi::Text(name, "name"), line);
    // The two texts are handed over as one pair, the first to key_out and the second to value_out.
    // Two separate calls could fill one buffer and then refuse the other.
    CApi::GiveBoth(key, entry.first, value, entry.second);
  });
}

zav_status zav_count_lines(const char* name, int32_t* count) {
  return CApi::RunSetting("zav_count_lines", count, "count",
                          [&] { return Data::CountLines(CApi::Text(name, "name")); });
}

zav_status zav_create_databank(const char* name) {
  return CApi::Run("zav_create_databank", [&] { Data::CreateDatabank(CApi::Text(name, "name")); });
}

zav_status zav_delete_databank(const char* name) {
  return CApi::Run("zav_delete_databank", [&] { Data::DeleteDatabank(CApi::Text(name, "name")); });
}

}  // extern "C"
