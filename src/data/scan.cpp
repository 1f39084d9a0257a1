/*
 * The scratchLent flag decides at construction which buffer a ScratchBytes uses; only the borrower
 * of the shared one trims it and clears the flag.
 */
#include "data/scan.h"

#include "data/state.h"

namespace Data {

ScratchBytes::ScratchBytes() : bytes_(State().scratchLent ? &own_ : &State().scratch) {
  if (bytes_ != &own_) State().scratchLent = true;
}

ScratchBytes::~ScratchBytes() {
  if (bytes_ == &own_) return;
  bytes_->Trim(Platform::kKeptRoom);
  State().scratchLent = false;
}

// ---- Lines -----------------------------------------------------------------------------------

}  // namespace Data
