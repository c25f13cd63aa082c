// Locales for the program that the tests start, compiled by the tests themselves where the
// system has not generated them: the program's title must come out right whatever the user's
// language and character set.
#pragma once

#include <string>
#include <vector>

// The NAME=value entries that start a program in the locale (e.g. "pl_PL.ISO-8859-2", or "C"),
// the language's name, a dot and the character set's. The first call for a locale compiles it
// with localedef into the build's folder of test locales, which these entries point LOCPATH
// at; throws if localedef cannot (Debian: the package locales has its sources).
std::vector<std::string> LocaleEnvironment(const std::string &locale);
