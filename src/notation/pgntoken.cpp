// The PGN tokenizer: one character at a time from the open file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "notation/pgnparse.h"

namespace {

// ASCII classes only: bytes above 127 belong to none of them.
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
// The slash is missing here; collect lets it in only when its slash argument is true, as for
// results like 1/2-1/2.
bool isSymbolChar(int c) {
    return isLetter(c) || isDigit(c) || c == '+' || c == '#' || c == '=' || c == ':' || c == '-' ||
           c == '_';
}
bool isAnnotation(int c) { return c == '!' || c == '?'; }

}  // namespace

std::string Token::dumpToString() const {
    static const char* const names[13] = {
        "STRING", "INTEGER",         ".", "*", "[", "]", "(", ")", "<", ">", "NAG",
        "SYMBOL", "GAME_TERMINATION"};
    return id >= 0 && id < 13 ? names[id] : "???";
}

// Clears both positions first, so at the end of the file, or with no input set, the buffer reads
// as empty and readChar returns EOF. Call it only when the block is used up, since unread bytes
// are lost.
bool PGN_Parser::refill() {
    bufPos = bufEnd = 0;
    if (!input) return false;
    bufEnd = std::max(0, static_cast<int>(input->sgetn(buffer, BUFFER_SIZE)));
    return bufEnd > 0;
}

bool PGN_Parser::skipPast(char end) {
    // Comments are skipped block-wise; only their newlines are counted.
    while (nPushedBack > 0) {
        // Characters put back come before the buffer in reading order, so they are used up first;
        // readChar counts their newlines.
        int c = readChar();
        if (c == end) return true;
    }
    for (;;) {
        if (bufPos == bufEnd && !refill()) return false;
        const char* from = buffer + bufPos;
        const char* found = static_cast<const char*>(std::memchr(from, end, bufEnd - bufPos));
        const char* stop = found ? found + 1 : buffer + bufEnd;
        // The counted range includes the end character, so the newline that closes a ';' comment
        // is counted too.
        lineno += static_cast<int>(std::count(from, stop, '\n'));
        bufPos = static_cast<int>(stop - buffer);
        if (found) return true;
    }
}

// Characters come back last in, first out, so several must be put back in reverse order. The line
// number steps back because readChar will count the newline again.
void PGN_Parser::unreadChar(int c) {
    // The end of the file needs no putting back: it is read again.
    if (c == EOF || nPushedBack >= 4) return;
    if (c == '\n') --lineno;
    pushedBack[nPushedBack++] = c;
}

void PGN_Parser::skipByteOrderMark() {
    // Files saved by some Windows tools start with the UTF-8 mark EF BB BF.
    static const int mark[3] = {0xEF, 0xBB, 0xBF};
    int seen[3], n = 0;
    while (n < 3) {
        seen[n] = readChar();
        if (seen[n] != mark[n]) break;
        ++n;
    }
    if (n == 3) return;
    // The mismatch goes back first and the first byte last: after EF BB 41 the next reads give EF,
    // BB, 41 again.
    for (int i = n; i >= 0; --i) unreadChar(seen[i]);
}

// Appends to text up to the first character that does not belong, which stays unread for the next
// token.
void PGN_Parser::collect(std::string& text, bool slash) {
    auto belongs = [slash](int c) { return isSymbolChar(c) || (slash && c == '/'); };
    for (;;) {
        if (nPushedBack > 0) {
            int c = readChar();
            if (!belongs(c)) {
                unreadChar(c);
                return;
            }
            text += static_cast<char>(c);
            continue;
        }
        // The run within the block at once; no newline can be part of it.
        if (bufPos == bufEnd && !refill()) return;
        int end = bufPos;
        while (end < bufEnd && belongs(static_cast<unsigned char>(buffer[end]))) ++end;
        text.append(buffer + bufPos, end - bufPos);
        // A run that reaches the end of the block may go on in the next one, so the loop refills
        // and looks again.
        const bool more = end == bufEnd;
        bufPos = end;
        if (!more) return;
    }
}

// Sets lookahead to the next token. Only strings, numbers, symbols, NAGs and results write the
// text; for the other kinds it still holds that of an earlier token, so the id must be checked
// first.
void PGN_Parser::getNextToken() {
    for (;;) {
        int c = readChar();
        if (c == EOF) {
            lookahead.id = END_OF_FILE;
            return;
        }
        if (isBlank(c)) continue;
        switch (c) {
            case '"': {
                std::string s;
                for (c = readChar(); c != '"'; c = readChar()) {
                    if (c == EOF) {  // an unterminated string is dropped
                        lookahead.id = END_OF_FILE;
                        return;
                    }
                    s += static_cast<char>(c);
                }
                lookahead.text = std::move(s);
                lookahead.id = STRING;
                return;
            }
            case '{':
            case ';':
                // A comment that is never closed runs to the end of the file.
                if (!skipPast(c == '{' ? '}' : '\n')) {
                    lookahead.id = END_OF_FILE;
                    return;
                }
                continue;
            case '(':
                lookahead.id = LEFT_PAREN;
                return;
            case ')':
                lookahead.id = RIGHT_PAREN;
                return;
            case '*':
                lookahead.id = ASTERISK;
                return;
            case '.':
                lookahead.id = PERIOD;
                return;
            case '<':
                lookahead.id = LEFT_ANGLE;
                return;
            case '>':
                lookahead.id = RIGHT_ANGLE;
                return;
            case '[':
                lookahead.id = LEFT_BRACKET;
                return;
            case ']':
                lookahead.id = RIGHT_BRACKET;
                return;
            case '$': {
                int next = readChar();
                if (!isLetter(next) && !isDigit(next)) {
                    lookahead.id = UNKNOWN_TOKEN;
                    return;
                }
                std::string s{'$', static_cast<char>(next)};
                while (isLetter(c = readChar()) || isDigit(c)) s += static_cast<char>(c);
                unreadChar(c);
                lookahead.text = s;
                lookahead.id = NAG;
                return;
            }
        }
        // A token that the end of the file cuts short is kept: it ends there.
        if (isDigit(c)) {
            std::string s(1, static_cast<char>(c));
            while (isDigit(c = readChar())) s += static_cast<char>(c);
            // A leading number stays an INTEGER only when no symbol character or slash follows. In
            // "12." the period goes back and becomes the next token, while "1-0" is collected
            // whole and, found among the marks, becomes GAME_TERMINATION with the text "W".
            if (isSymbolChar(c) || c == '/') {
                s += static_cast<char>(c);
                collect(s, true);
                // The marks must have been filled in before, or a result would come out as a plain
                // SYMBOL.
                auto mark = gameTerminationMarks.find(s);
                lookahead.text = mark != gameTerminationMarks.end() ? mark->second : s;
                lookahead.id = mark != gameTerminationMarks.end() ? GAME_TERMINATION : SYMBOL;
                return;
            }
            unreadChar(c);
            lookahead.text = std::move(s);
            lookahead.id = INTEGER;
            return;
        }
        if (isLetter(c)) {
            std::string s(1, static_cast<char>(c));
            collect(s, false);
            // Suffix annotations ("!", "?", "!?", ...) belong to the move they follow.
            while (isAnnotation(c = readChar())) s += static_cast<char>(c);
            unreadChar(c);
            lookahead.text = std::move(s);
            lookahead.id = SYMBOL;
            return;
        }
        // The character is already read, so the next call goes on behind it.
        lookahead.id = UNKNOWN_TOKEN;
        return;
    }
}
