// The upgrade of the older user dictionaries a program's engine preferences list, before the
// preferences are validated (the translation pad's start, the converter's own tests).
#pragma once

#include "appframework/user_dictionary_upgrade.h"

// Rebuilds the "Dictionary_0", "Dictionary_1", ... list of `preferences` in order: an entry that
// is not a "file:///" locator, or names a ".sd" file (in any case), stays as it is; any other
// file goes through UpgradeUserDictionary into the preferences' user-dictionary suffix and is
// replaced by the locator of the file it answers, or dropped when that is empty or the upgrade
// throws. The list is written back with an empty entry after the last.
void UpgradeListedUserDictionaries(IDispatch* preferences, IDispatch* engine, IDispatch* errorSink,
                                   UserDictionaryUpgradeHost& host);
