// The serial-list calls of the C interface.

#include "capi/call.h"
#include "zav/data.h"

extern "C" {

zav_status zav_next_serial_number(const char* name, const char* prefix, int32_t* number) {
  // The prefix is only searched for here, so Text is enough; the two calls below that write an
  // entry hold it to the rules of a key.
  return CApi::RunSetting("zav_next_serial_number", number, "number", [&] {
    return Data::NextSerialNumber(CApi::Text(name, "name"), CApi::Text(prefix, "prefix"));
  });
}

zav_status zav_append_serial(const char* name, const char* prefix, const char* value) {
  return CApi::Run("zav_append_serial", [&] {
    const std::string bank = CApi::Filled(name, "name");
    const bool stored =
        Data::TryAppendSerial(bank, CApi::Prefix(prefix, "prefix"), CApi::Value(value, "value"));
    CApi::RequireNoWaitFailure(Data::ResolveDatabankPath(bank), "the entry could not be appended");
    CApi::RequireDatabankWritten(stored, bank);
  });
}

zav_status zav_simple_add_serial(const char* name, const char* prefix, const char* value,
                                 int32_t number) {
  return CApi::Run("zav_simple_add_serial", [&] {
    const std::string bank = CApi::Filled(name, "name");
    const bool written = Data::TrySimpleAddSerial(bank, CApi::Prefix(prefix, "prefix"),
                                                  CApi::Value(value, "value"), number);
    CApi::RequireNoWaitFailure(Data::ResolveDatabankPath(bank), "the entry could not be written");
    CApi::RequireDatabankWritten(written, bank);
  });
}

zav_status zav_find_serial(const char* name, const char* prefix, const char* value, char* out,
                           size_t size, size_t* needed) {
  return CApi::RunGiving("zav_find_serial", {out, size, needed, "out"}, [&] {
    // The value is something to compare with and not something to store, so it is read with Text,
    // where the writing calls use Value.
    return Data::FindSerial(CApi::Text(name, "name"), CApi::Text(prefix, "prefix"),
                            CApi::Text(value, "value"));
  });
}

zav_status zav_find_serial_number(const char* name, const char* prefix, const char* value,
                                  int32_t* number) {
  return CApi::RunSetting("zav_find_serial_number", number, "number", [&] {
    // The same three arguments as in zav_find_serial, but the answer is a number and so goes
    // through RunSetting, with no buffer that could be too small.
    return Data::FindSerialNumber(CApi::Text(name, "name"), CApi::Text(prefix, "prefix"),
                                  CApi::Text(value, "value"));
  });
}

zav_status zav_remove_serial(const char* name, const char* prefix, const char* value) {
  return CApi::Run("zav_remove_serial", [&] {
    const std::string bank = CApi::Filled(name, "name");
    const bool removed =
        Data::TryRemoveSerial(bank, CApi::Text(prefix, "prefix"), CApi::Text(value, "value"));
    CApi::RequireNoWaitFailure(Data::ResolveDatabankPath(bank), "the entry could not be removed");
    CApi::RequireDatabankWritten(removed, bank);
  });
}

zav_status zav_remove_all_serials(const char* name, const char* prefix) {
  return CApi::Run("zav_remove_all_serials", [&] {
    const std::string bank = CApi::Filled(name, "name");
    const bool removed = Data::TryRemoveAllSerials(bank, CApi::Text(prefix, "prefix"));
    CApi::RequireNoWaitFailure(Data::ResolveDatabankPath(bank), "the entries could not be removed");
    CApi::RequireDatabankWritten(removed, bank);
  });
}

zav_status zav_find_entry(const char* name, const char* text, char* out, size_t size,
                          size_t* needed) {
  return CApi::RunGiving("zav_find_entry", {out, size, needed, "out"}, [&] {
    // The search takes no prefix: the text is looked for in the databank as a whole and not in one
    // list.
    return Data::FindEntry(CApi::Text(name, "name"), CApi::Text(text, "text"));
  });
}

}  // extern "C"
