/*
 * Trims trailing spaces, tabs and newlines, then appends '.' unless the text ends in '.', '!' or
 * '?'. Empty text stays empty.
 */
#include "hostprog/failure_text.h"

namespace hostprog {

std::string FullStop(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.pop_back();
    if (text.empty()) return text;
    const char last = text.back();
    if (last != '.' && last != '!' && last != '?') text += '.';
    return text;
}

}  // namespace hostprog
