// The printable form of tokens, for stage tests and for debugging a chain stage by stage.
#pragma once

#include <string>
#include <vector>

#include "engine/stream/token_kinds.h"

class TokenTextTable;

// The kind's registered name followed by the text in double quotes when the token has one:
// Word"U.S", Space" ", EndOfSentence. Text is UTF-8 with \n, \r, \t, \" and \\ escaped and
// other control units as \uXXXX. An unregistered kind prints as Kind#n.
std::string FormatToken(TokenValue token, const TokenTextTable* texts);

// The tokens' printable forms separated by single spaces.
std::string FormatTokens(const std::vector<TokenValue>& tokens, const TokenTextTable* texts);
