#pragma once

// The orders in which messages can come out of an interface file that one program appends to
// while another takes entries from its top.
//
// The writer sends 1, 2, 3, ... one after another. A message goes in at the end of the file,
// except while the receiver has moved the file to its swap copy: then the message starts the new
// file, and so do the messages written just after it, ahead of the entries the receiver copies
// back. Entries already in the file never change their order among themselves.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace FileOrder {

namespace Internal {

// What the receiver can know of the file. When a message is taken that started a new file, the
// messages written between the last placed one and it form a run that was split somewhere:
// its first part may stand at the top (it followed the message taken before into that one's
// new file), the rest went in at the end. Where the split lies shows only later, so the file is
// kept as pieces: the top part of a run, a run's part at the end, or messages whose place is
// known.
struct Run {
  int first = 0, last = -1;  // the messages of the run still waiting
  bool Empty() const { return first > last; }
};

struct Piece {
  enum Kind { TopOfRun, EndOfRun, Known } kind = Known;
  size_t run = 0;
  std::deque<int> known;
};

class File {
 public:
  // False when `taken` cannot be the top entry now.
  bool Take(int taken, bool firstTake) {
    if (taken >= next_) return TakeNewStart(taken, firstTake);
    afterNewStart_ = false;
    while (!pieces_.empty()) {
      Piece& piece = pieces_.front();
      if (piece.kind == Piece::Known && !piece.known.empty()) {
        if (piece.known.front() != taken) return false;
        piece.known.pop_front();
        return true;
      }
      if (piece.kind == Piece::TopOfRun && !runs_[piece.run].Empty()) {
        Run& run = runs_[piece.run];
        if (run.first == taken) {
          ++run.first;
          return true;
        }
        // The run's first message is not at the top: all of the run went in at the end.
        SettleAtEnd(piece.run);
      }
      pieces_.pop_front();
    }
    return false;
  }

 private:
  // `taken` stood at the top though the messages from next_ on were written before it: it
  // started the new file during the previous take, and they went in at the end before that,
  // except for a first part that may stand right behind the message taken last, when that one
  // had started a new file too.
  bool TakeNewStart(int taken, bool firstTake) {
    const bool plainTop = taken == next_ && Waiting() == 0;
    if (firstTake && !plainTop) return false;
    Run run{next_, taken - 1};
    if (afterNewStart_) {
      runs_.push_back(run);
      pieces_.push_front(Piece{Piece::TopOfRun, runs_.size() - 1, {}});
      pieces_.push_back(Piece{Piece::EndOfRun, runs_.size() - 1, {}});
    } else {
      Piece atEnd;
      for (int m = run.first; m <= run.last; ++m) atEnd.known.push_back(m);
      pieces_.push_back(atEnd);
    }
    next_ = taken + 1;
    afterNewStart_ = true;
    return true;
  }

  void SettleAtEnd(size_t index) {
    for (Piece& piece : pieces_) {
      if (piece.kind != Piece::EndOfRun || piece.run != index) continue;
      piece.kind = Piece::Known;
      for (int m = runs_[index].first; m <= runs_[index].last; ++m) piece.known.push_back(m);
    }
    runs_[index] = Run{};
  }

  size_t Waiting() const {
    size_t count = 0;
    for (const Piece& piece : pieces_) count += piece.known.size();
    for (const Run& run : runs_) count += run.Empty() ? 0 : run.last - run.first + 1;
    return count;
  }

  std::deque<Piece> pieces_;
  std::vector<Run> runs_;
  int next_ = 1;  // the first message not yet placed
  // The message taken last started a new file (or was the only one waiting), so the messages
  // written after it may have followed it there.
  bool afterNewStart_ = false;
};

// The messages numbered by their rank among those that arrived, first arrivals only: a message
// that never arrived, or arrived twice, is a fault of its own and does not bear on the order.
inline std::vector<int> Ranked(const std::vector<int>& received) {
  std::vector<int> firsts;
  for (int m : received) {
    if (std::find(firsts.begin(), firsts.end(), m) == firsts.end()) firsts.push_back(m);
  }
  std::vector<int> distinct = firsts;
  std::sort(distinct.begin(), distinct.end());
  std::vector<int> ranked;
  for (int m : firsts) {
    ranked.push_back(static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), m) -
                                      distinct.begin() + 1));
  }
  return ranked;
}

}  // namespace Internal

// The position, counting first arrivals only, of the first message that could not have come out
// of the file in that place; -1 when the whole order is one the file allows.
inline int FirstDisallowed(const std::vector<int>& received) {
  const std::vector<int> ranked = Internal::Ranked(received);
  Internal::File file;
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (!file.Take(ranked[i], i == 0)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace FileOrder
