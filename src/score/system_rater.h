#pragma once

#include <memory>
#include <vector>

#include "model/layout.h"
#include "notation/score.h"
#include "support/console.h"

namespace kwt {

/// Rates layouts of one score as `rateSystems` does, with the same messages, for a search that rates many.
///
/// What the writing pass does from the first bar of a system up to the first bar of the next depends only on
/// the state it has reached there and on what it reads of the layout on the way. So each system is written
/// once for each state and reading: when a later layout brings the pass to a state it has been in before,
/// and reads the same where that system read it, the system gives again what it gave then, and the pass
/// goes on from the state it reached then. Every part of the pass keeps its state in plain values, so states
/// are compared whole. A piece of few systems is rated by whole passes, as the search over it is short.
class SystemRater {
 public:
  SystemRater(const Score& score, Console& console);
  ~SystemRater();
  SystemRater(const SystemRater&) = delete;
  SystemRater& operator=(const SystemRater&) = delete;
  SystemRater(SystemRater&&) = delete;
  SystemRater& operator=(SystemRater&&) = delete;

  /// The spacing of each system under `layout`. What the pass says goes to the console, and into `said`.
  std::vector<float> rate(const Layout& layout, Transcript& said);

  /// How many systems were written, and how many were known.
  int systemsWritten() const { return written_; }
  int systemsKnown() const { return known_; }

 private:
  struct Memory;

  const Score& score_;
  Console& console_;
  std::unique_ptr<Memory> memory_;
  int written_ = 0;
  int known_ = 0;
};

}  // namespace kwt
