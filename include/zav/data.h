#pragma once

// The databank store: key/value text files shared by every ZAV application.
// Lines "key = value"; keys match trimmed and without regard to case; the first line of a
// key wins. Reads are answered from small caches while the file keeps its stamp.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "zav/text_pair.h"

namespace Data {

// ---- Logging ("Database_IO.log") -------------------------------------------------------------
bool DatabankLogging();
void ResetDatabankLog(bool keepOld);

// ---- Naming and start-up --------------------------------------------------------------------
void InitDatabankAccess();
std::string ResolveDatabankPath(const std::string& name);
// The databank temporary folder (swap files; names that begin with "\"); empty until started.
std::string DatabankTempFolder();
// A temporary folder as a module's start-up looks for it: "Temporary path" of the root
// databank, else the variable ZAV, TEMP or TMP, else the program folder. `fromRoot` tells
// whether the root databank held it. The databank store and the interface files each keep
// their own folder found this way.
std::string FindTemporaryFolder(bool& fromRoot);

// ---- Reading ---------------------------------------------------------------------------------
std::string Query(const std::string& name, const std::string& key);
std::string KeyOfLine(std::string_view line);
std::string ValueOfLine(std::string_view line);

// ---- Swap-file lock --------------------------------------------------------------------------
std::string AllocateSwap(const std::string& name);

// ---- Writing ---------------------------------------------------------------------------------
void SetValue(const std::string& name, const std::string& key, const std::string& value);
void RemoveEntry(const std::string& name, const std::string& key);

// Turns one line of a databank into what the rewritten databank holds in its place: appends
// the new text (each line ended by CR LF) to `out`, or nothing to leave the line out.
using LineCopy = std::function<void(std::string_view line, std::string& out)>;

// Rewrites an existing databank line by line under its swap-file lock, as every rebuild of a
// databank does: waits for the swap file (AllocateSwap), renames the databank to it, writes
// the new databank at its own path from what `copy` makes of each line, and deletes the swap
// file. True when the databank holds the new text; false when it is missing or any step
// failed, and then it keeps every line it had (the swap file stays only when putting the old
// file back failed too: it then holds the only full copy). Reads and writes the databank and
// its swap file in the databank temporary folder.
bool RewriteDatabank(const std::string& name, const LineCopy& copy);

// ---- Cache maintenance -----------------------------------------------------------------------
void ClearCaches();
void InvalidateCaches(const std::string& text);

// ---- Line access -----------------------------------------------------------------------------
TextPair QueryByLineNumber(const std::string& name, int32_t lineNumber);
int32_t CountLines(const std::string& name);

// ---- Serial lists ----------------------------------------------------------------------------
int32_t NextSerialNumber(const std::string& name, const std::string& prefix);
void AppendSerial(const std::string& name, const std::string& prefix, const std::string& value);
void SimpleAddSerial(const std::string& name, const std::string& prefix, const std::string& value,
                     int32_t number);
std::string FindSerial(const std::string& name, const std::string& prefix,
                       const std::string& value);
int32_t FindSerialNumber(const std::string& name, const std::string& prefix,
                         const std::string& value);
void RemoveSerial(const std::string& name, const std::string& prefix, const std::string& value);
void RemoveAllSerials(const std::string& name, const std::string& prefix);
std::string FindEntry(const std::string& name, const std::string& text);

// ---- Flags and soft deletion -----------------------------------------------------------------
void CreateDatabank(const std::string& name);
void DeleteDatabank(const std::string& name);

// ---- Text and file-name helpers --------------------------------------------------------------
int32_t ParseNumberAfterLetters(const std::string& text);
std::string MakeUniqueFileName(std::string& folder);  // folder: in and out

}  // namespace Data
