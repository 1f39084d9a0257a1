// Texts that would forge entries. Readers know an entry only by a line that begins with "---",
// and they end lines at CR LF, a lone CR or a lone LF: a text holding such a line would end its
// own entry there and write another one, with a header and a source of the writer's choosing.

#include "data/scan.h"
#include "file/entry_format.h"
#include "zav/file.h"
#include "zav/text.h"

namespace File {

std::string EntryTextProblem(std::string_view text) {
  // The lines as the entry reader will see them: the text's own lines, split as it splits.
  Layout::Lines lines(text);
  std::string_view line;
  int64_t offset = 0;
  for (int32_t number = 1; lines.Next(line, offset); ++number) {
    if (Layout::IsSeparatorLine(line)) {
      return "line " + Text::Number(number) +
             " of the text begins with \"---\": readers would take it for the start of another "
             "entry";
    }
  }
  return {};
}

}  // namespace File
