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
#include <set>
#include <tuple>
#include <vector>

namespace FileOrder {

namespace Internal {

// What the receiver can know of the file after a take: the entries waiting in it, in their
// order (messages not yet placed are left out and go in at the end unless a later take shows
// otherwise), the lowest message not yet placed, and whether the message just taken had started
// a new file, so that the next messages may stand right behind it at the top.
struct State {
  std::deque<int> waiting;
  int next = 1;
  bool afterNewStart = false;
  bool operator<(const State& o) const {
    return std::tie(waiting, next, afterNewStart) < std::tie(o.waiting, o.next, o.afterNewStart);
  }
};

// Every state that taking `taken` from `s` can lead to.
inline void Take(const State& s, int taken, bool firstTake, std::set<State>& out) {
  if (taken < s.next) {
    // A message already placed can only be the top entry.
    if (s.waiting.empty() || s.waiting.front() != taken) return;
    State t = s;
    t.waiting.pop_front();
    t.afterNewStart = false;
    out.insert(t);
    return;
  }
  // `taken` stood at the top though older messages were written before it: it started the new
  // file during the previous take. The older ones went in at the end before that, except that
  // the first of them may still stand at the top behind the message taken last, when that one
  // had started a new file too.
  const bool plainTop = taken == s.next && s.waiting.empty();
  if (firstTake && !plainTop) return;
  const int lastAtTop = s.afterNewStart ? taken - 1 : s.next - 1;
  for (int atTop = s.next - 1; atTop <= lastAtTop; ++atTop) {
    State t;
    for (int m = s.next; m <= atTop; ++m) t.waiting.push_back(m);
    t.waiting.insert(t.waiting.end(), s.waiting.begin(), s.waiting.end());
    for (int m = atTop + 1; m < taken; ++m) t.waiting.push_back(m);
    t.next = taken + 1;
    t.afterNewStart = true;
    out.insert(t);
  }
}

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
  std::set<Internal::State> states{Internal::State{}};
  for (size_t i = 0; i < ranked.size(); ++i) {
    std::set<Internal::State> next;
    for (const auto& s : states) Internal::Take(s, ranked[i], i == 0, next);
    if (next.empty()) return static_cast<int>(i);
    states.swap(next);
  }
  return -1;
}

}  // namespace FileOrder
