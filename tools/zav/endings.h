#pragma once

// How a command of `zav` ends and the exit status each ending gives: the one table that every
// command goes by, and from which the help and the manual page tell the statuses.

namespace ZavCli {

enum class Ending {
  kDone,           // the command did its part
  kNothingToShow,  // what the command reads is there, but holds nothing to show
  kFoundWrong,     // zav doctor found something wrong
  kRefused,        // the arguments or the input were refused; nothing was done
  kInTheWay,       // a file, folder or drive the command needs is missing or cannot be read or
                   // written; nothing was done
};

struct EndingRow {
  Ending ending;
  int status;
  const char* meaning;  // as the help and the manual page tell it
};

inline constexpr EndingRow kEndings[] = {
    {Ending::kDone, 0, "done"},
    {Ending::kNothingToShow, 1,
     "nothing to show: no value under the key, no message, no log, no entry in the registry"},
    {Ending::kFoundWrong, 1, "zav doctor found something wrong"},
    {Ending::kRefused, 2, "arguments or input refused; nothing was done"},
    {Ending::kInTheWay, 3,
     "a file, folder or drive stood in the way: it is missing, or cannot be read or written; "
     "nothing was done"},
};

constexpr int ExitStatus(Ending ending) {
  for (const EndingRow& row : kEndings) {
    if (row.ending == ending) return row.status;
  }
  return 3;
}

}  // namespace ZavCli
