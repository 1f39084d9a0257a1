#pragma once

#include <string>

// Activity logs: one line per call, "mm-dd-yyyy hh:mm:ss<fraction>| <text>", each written by
// its own open, append and close. The writers test no switch; each module tests its own.
namespace Log {

// The fraction of the current second as the logs print it: empty on a whole second,
// otherwise the float's digits (seven significant) without the leading zero, e.g. ".53125".
std::string SecondFraction(float timer);

// "mm-dd-yyyy hh:mm:ss" of a moment read from the clock.
std::string DateText();
std::string TimeText();
// Both of one moment, joined by a blank.
std::string DateTimeText();

// Date, blank, time and second fraction: the head of a log line and of an entry header.
// The timer is read just before the date and time.
std::string Timestamp();

// Appends a line to "Database_IO.log" in the program folder.
void LogDatabankIO(const std::string& text);

// Appends a line to a usage log: a name without ":" lies in the program folder, and a path
// without any "." gets ".log".
void WriteUsageLog(const std::string& name, const std::string& text);

// Appends the line and CR LF to the file, creating it when missing. The path goes through the
// interface files' name mapping first (a full path stays as it is).
void AppendLine(const std::string& path, const std::string& line);

// Clears a log of the program folder: with keepOld the log becomes its ".x" copy (replacing
// the old copy), otherwise it is deleted. The caller then turns its module's switch on.
void ResetLogFile(const std::string& fileName, bool keepOld);

}  // namespace Log
