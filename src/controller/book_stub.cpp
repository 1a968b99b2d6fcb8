#include "controller/controller.h"

// No book reader yet: every position is out of book.
Move Controller::randomBookMove(bool) { return Move(); }
