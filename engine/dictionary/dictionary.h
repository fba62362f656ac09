// The dictionary model in one include: handles, representations, capabilities, exceptions.
#pragma once

#include "engine/dictionary/dictionary_exceptions.h"
#include "engine/dictionary/dictionary_handles.h"
#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/dictionary/dictionary_iterators.h"
#include "engine/dictionary/dictionary_rep.h"
