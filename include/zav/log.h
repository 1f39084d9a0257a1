#pragma once

#include "zav/version.h"

#include <string>

// Activity logs: one line per call, "mm-dd-yyyy hh:mm:ss<fraction>| <text>", each written by
// its own open, append and close, so that several programs can log into one folder. The
// writers test no switch; each module tests its own (Data::ResetDatabankLog and the other
// resets turn them on). A line that cannot be written is lost; nothing is reported.
namespace Log {

// The fraction of the current second as the logs print it: empty on a whole second,
// otherwise the float's digits (seven significant) without the leading zero, e.g. ".53125".
std::string SecondFraction(float timer);

// "mm-dd-yyyy" and "hh:mm:ss" of the moment, read from the clock. These and the two below
// touch no file.
std::string DateText();
std::string TimeText();
// Both of one moment, joined by a blank.
std::string DateTimeText();

// Date, blank, time and second fraction: the head of a log line and of an entry header.
// The timer is read just before the date and time.
std::string Timestamp();

// Appends a line to "Database_IO.log" in the program folder, creating the file when missing.
void LogDatabankIO(const std::string& text);

// Appends a line to a usage log, creating it when missing: a name without ":" lies in the
// program folder, and a path without any "." gets ".log" ("MyTool" is MyTool.log there).
void WriteUsageLog(const std::string& name, const std::string& text);

// Appends the line and CR LF to the file at `path`, creating it when missing. The path is used
// as it stands: an interface name is resolved by its caller first (File::ResolveInterfacePath),
// since the logs lie below the interface files.
void AppendLine(const std::string& path, const std::string& line);

// Clears a log of the program folder: with keepOld the log becomes its ".x" copy (replacing
// the old copy), otherwise it is deleted. The modules' resets use it and then turn their
// switch on; a program can clear a log of its own with it.
void ResetLogFile(const std::string& fileName, bool keepOld);

}  // namespace Log
