#pragma once

// Runs a program as a separate process, as a person or a script would, and collects what it
// printed and its exit status. The environment is this process's.

#include <cstdint>
#include <string>
#include <vector>

struct Outcome {
  int status = -1;
  std::string out, err;  // line ends as the program wrote them
};

// How the arguments are typed. Linux hands their bytes over as they are; Windows starts a
// program with a command line in UTF-16, made from the ANSI code page (as CreateProcessA makes
// it) or from UTF-8, which carries characters that the ANSI code page lacks.
enum class Typed { kAnsi, kUtf8 };

class RunningProgram {
 public:
  // `program` is a host path; the outputs go to files named `outputs`.out and .err. The
  // standard input holds `input` (through the file `outputs`.in), or nothing.
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& outputs, const std::string& input = "",
                 Typed typed = Typed::kAnsi);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // What it has printed on standard output so far.
  std::string OutputSoFar() const;
  // Waits for the end (a program still running after a minute is ended) and collects.
  Outcome Finish();

 private:
  std::string outputs_;
  intptr_t process_ = 0;
  bool finished_ = false;
};

Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& outputs, const std::string& input = "",
                 Typed typed = Typed::kAnsi);
