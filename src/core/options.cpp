#include "core/options.h"

#include <algorithm>
#include <iterator>

GlobalGameOptions* GlobalGameOptions::getHandle() {
    static GlobalGameOptions ggo;
    return &ggo;
}

GlobalGameOptions::GlobalGameOptions() { readConfig(); }

const Features::Info Features::table[Features::COUNT] = {
    {'l', "Late-move reduct."},  {'u', "Adaptive nullmove"}, {'r', "Reverse futility"},
    {'a', "Eval futility"},      {'p', "Late-move pruning"}, {'s', "SEE pruning"},
    {'h', "History+counters"},   {'k', "Safe-check ext."},   {'q', "QS check evasions"},
    {'i', "Internal iter.red."}, {'t', "Time management"},
};

bool Features::on[Features::COUNT] = {true, true, true, true, true, true,
                                      true, true, true, true, true};

void Features::setClassic(bool classic) {
    for (bool& f : on) f = !classic;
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
    bool next[COUNT];
    std::copy(std::begin(on), std::end(on), next);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (i + 1 >= text.size() || (text[i + 1] != '+' && text[i + 1] != '-')) return false;
        const bool value = text[++i] == '+';
        if (c == 'c') {
            std::fill(std::begin(next), std::end(next), !value);
            continue;
        }
        const int f = byLetter(c);
        if (f < 0) return false;
        next[f] = value;
    }
    std::copy(std::begin(next), std::end(next), on);
    return true;
}
