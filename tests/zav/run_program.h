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

class RunningProgram {
 public:
  // `program` is a host path; the outputs go to files named `outputs`.out and .err. The
  // standard input holds `input` (through the file `outputs`.in), or nothing.
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& outputs, const std::string& input = "");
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
                   const std::string& outputs, const std::string& input = "");
