// The databank calls of the C interface: values, paths, caches, lines, flags.

#include "capi/call.h"
#include "zav/data.h"
#include "zav/failure.h"
#include "zav/host.h"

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

zav_status zav_query_existing(const char* name, const char* key, char* out, size_t size,
                              size_t* needed) {
  return CApi::RunGiving("zav_query_existing", {out, size, needed, "out"}, [&] {
    const std::string bank = CApi::Filled(name, "name");
    std::string value = Data::Query(bank, CApi::Key(key, "key"));
    // A value read tells that the databank is there; an empty one is looked into.
    if (value.empty()) {
      const std::string path = Data::ResolveDatabankPath(bank);
      if (!Platform::Stat(path).exists)
        CApi::Refuse(ZAV_E_NOT_FOUND, ZAV::FailureOf(path, "no such databank"));
      if (const ZAV::Failure failure = ZAV::AccessFailure(path, false); failure.Named())
        CApi::Refuse(ZAV_E_FAILED, failure);
    }
    return value;
  });
}

zav_status zav_set_value(const char* name, const char* key, const char* value) {
  return CApi::Run("zav_set_value", [&] {
    const std::string bank = CApi::Filled(name, "name");
    CApi::RequireDatabankWritten(
        Data::TrySetValue(bank, CApi::Key(key, "key"), CApi::Value(value, "value")), bank);
  });
}

zav_status zav_remove_entry(const char* name, const char* key) {
  return CApi::Run("zav_remove_entry", [&] {
    const std::string bank = CApi::Filled(name, "name");
    CApi::RequireDatabankWritten(Data::TryRemoveEntry(bank, CApi::Key(key, "key")), bank);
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
  return CApi::Run("zav_create_databank",
                   [&] { Data::CreateDatabank(CApi::Filled(name, "name")); });
}

zav_status zav_delete_databank(const char* name) {
  return CApi::Run("zav_delete_databank",
                   [&] { Data::DeleteDatabank(CApi::Filled(name, "name")); });
}

}  // extern "C"
