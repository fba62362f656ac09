// Idlers.
#include "appframework/idle_owner.h"

#include <algorithm>

#include "appframework/application_info.h"

bool IdleOwner::RunIdlers() {
  bool more = false;
  // By index over the live list: an idler may add or remove idlers (and delete a removed one)
  // while the pass runs.
  for (size_t i = 0; i < idlers_.size(); ++i)
    if (idlers_[i]->DoIdleWork() != 0) more = true;
  return more;
}

void IdleOwner::AddIdler(Idler* idler) { idlers_.push_back(idler); }

void IdleOwner::RemoveIdler(Idler* idler) {
  auto found = std::find(idlers_.begin(), idlers_.end(), idler);
  if (found != idlers_.end()) idlers_.erase(found);
}

void IdleOwner::RemoveAllIdlers() { idlers_.clear(); }

bool IdleOwner::RunIdlePass() {
  bool more = false;
  if (RunReportingErrors([&] { more = RunIdlers(); })) return true;
  return more;
}
