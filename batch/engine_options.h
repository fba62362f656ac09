// The engine preferences a batch job may change, taken before the job and given back after it, so
// that the settings of one file do not outlast its job.
#pragma once

#include <map>
#include <string>

#include "batch/batch_app.h"

// Preference name to value, both UTF-8, ordered by the bytes of the name.
using EngineOptionsSnapshot = std::map<std::string, std::string>;

// Fills an empty snapshot from the current engine's preferences: the option preferences that can
// be read (others are left out), "SGMLPublicDocTypeID", and the dictionaries "Dictionary_0" … up
// to the first empty one, always ending with an empty one so that a dictionary a job adds after
// the last is cut off again. Never throws for a preference that cannot be read.
void SnapshotEngineOptions(BatchApp& app, EngineOptionsSnapshot& snapshot);
// Writes every entry back in key order; a failing write throws its HRESULT.
void WriteBackEngineOptions(BatchApp& app, const EngineOptionsSnapshot& snapshot);
