/*
 * Holds the process-wide options and the feature switches. The first getHandle call builds the
 * options object, whose constructor reads the configuration, and that in turn may change the
 * switches through setClassic and apply.
 */
#include "core/options.h"

#include <algorithm>
#include <iterator>

GlobalGameOptions* GlobalGameOptions::getHandle() {
    static GlobalGameOptions ggo;
    return &ggo;
}

GlobalGameOptions::GlobalGameOptions() { readConfig(); }

// Constant-initialized: zelk.ini may switch features during the start-up.
std::array<bool, Features::COUNT> Features::on = Features::defaults();

void Features::setClassic(bool classic) {
    on = defaults();
    if (classic) on.fill(false);
}

bool Features::classic() {
    for (bool f : on)
        if (f) return false;
    return true;
}

int Features::byLetter(char letter) {
    for (int i = 0; i < COUNT; ++i)
        if (table[i].letter == letter) return i;
    return -1;
}

bool Features::apply(const std::string& text) {
    std::array<bool, COUNT> next = on;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (i + 1 >= text.size() || (text[i + 1] != '+' && text[i + 1] != '-')) return false;
        const bool value = text[++i] == '+';
        // c overrides every switch before it, so order matters: c+l+ leaves only l on, while l+c+
        // leaves all off. byLetter is not asked about c here, so no table row may use that letter.
        if (c == 'c') {
            next = defaults();
            if (value) next.fill(false);
            continue;
        }
        const int f = byLetter(c);
        if (f < 0) return false;
        next[f] = value;
    }
    on = next;
    return true;
}
