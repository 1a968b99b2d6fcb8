// King danger (feature KING_DANGER): what the pieces aimed at a king threaten,
// beside the shelter terms of king_safety.cpp. The shelter alone scores a king
// with its pawns as safe while a queen and a bishop stand next to it; here the
// attackers, the checks they have and the squares nobody else guards add up,
// and the sum grows quadratically, since one attacker is seldom a threat and
// three usually are. The same attack maps give the threats (feature THREATS):
// pieces attacked by pawns or lesser pieces, pieces nobody guards, knights on
// outposts and rooks on the seventh.
#include <algorithm>

#include "board/board.h"
#include "core/options.h"
#include "eval/eval.h"
#include "eval/side.h"

namespace {

// Danger units: for each piece that reaches the zone, for each zone square
// reached, for weak zone squares, for each kind of safe check, for a thin
// shelter and for storming pawns.
constexpr int PIECE_UNITS[4] = {24, 20, 32, 48};  // knight, bishop, rook, queen
constexpr int HIT_UNITS = 6;
constexpr int WEAK_UNITS = 15;
constexpr int CHECK_UNITS[4] = {45, 35, 50, 40};
constexpr int SHELTER_UNITS = 10;
constexpr int STORM_UNITS = 8;
// score = min(units^2 / SCALE, CAP); nothing without the attacker's queen.
constexpr int SCALE = 256;
constexpr int CAP = 700;

// Everything one colour attacks: by piece kind, all of it, and twice or more.
struct AttackMap {
    U64 pawns = 0, knights = 0, bishops = 0, rooks = 0, queens = 0, king = 0;
    U64 all = 0, twice = 0;
    int attackers = 0, units = 0;  // pieces reaching the enemy king's zone, their units
    int mobility = 0;              // knight and queen mobility as activity.cpp counts it

    void add(U64 a, U64& kind) {
        kind |= a;
        twice |= all & a;
        all |= a;
    }
};

// The squares around the king and the row in front of them (towards the enemy).
template <int C>
U64 kingZone(int k) {
    const U64 ring = BBTables::king_attacks[k] | BBTables::bbmask[k];
    return ring | (C == WHITE ? ring >> 8 : ring << 8);
}

// Colour C's pawn attacks, towards the capture side and away from it.
template <int C>
void pawnAttacksOf(const Board* b, AttackMap& m) {
    const U64 p = Side<C>::pawns(b);
    const U64 notA = ~BBTables::filemask[0], notH = ~BBTables::filemask[7];
    m.add(C == WHITE ? (p & notA) >> 9 : (p & notA) << 7, m.pawns);
    m.add(C == WHITE ? (p & notH) >> 7 : (p & notH) << 9, m.pawns);
}

// Colour C's piece attacks, their reach into the zone of the enemy king and
// the knights' and queens' mobility (squares neither own nor attacked by the
// enemy's pawns, whose map is complete).
template <int C>
void pieceAttacksOf(const Board* b, U64 enemyZone, U64 enemyPawnAttacks, AttackMap& m) {
    using S = Side<C>;
    const U64 safe = ~(C == WHITE ? b->wPieces : b->bPieces) & ~enemyPawnAttacks;
    const EvalWeights& w = *Eval::weights;
    auto piece = [&](U64 a, U64& kind, int units) {
        m.add(a, kind);
        if (const U64 z = a & enemyZone) {
            ++m.attackers;
            m.units += units + HIT_UNITS * popCount(z);
        }
    };
    for (U64 set = S::knights(b); set;) {
        const U64 a = BBTables::knight_attacks[popLSB(set)];
        m.mobility += w.knightMobility * (popCount(a & safe) - 4);
        piece(a, m.knights, PIECE_UNITS[0]);
    }
    for (U64 set = S::bishops(b); set;) {
        const int s = popLSB(set);
        piece(b->diagH8A1Attacks(s) | b->diagH1A8Attacks(s), m.bishops, PIECE_UNITS[1]);
    }
    for (U64 set = S::rooks(b); set;) {
        const int s = popLSB(set);
        piece(b->rankAttacks(s) | b->fileAttacks(s), m.rooks, PIECE_UNITS[2]);
    }
    for (U64 set = S::queens(b); set;) {
        const int s = popLSB(set);
        const U64 a =
            b->rankAttacks(s) | b->fileAttacks(s) | b->diagH8A1Attacks(s) | b->diagH1A8Attacks(s);
        m.mobility += w.queenMobility * (popCount(a & safe) - 12);
        piece(a, m.queens, PIECE_UNITS[3]);
    }
    m.add(BBTables::king_attacks[S::kingSq(b)], m.king);
}

// The danger colour C makes for the enemy king, from C's view (>= 0).
template <int C>
int danger(const Board* b, const AttackMap& us, const AttackMap& them, U64 zone) {
    using S = Side<C>;
    using T = Side<S::Them>;
    // Without the queen an attack seldom mates: not worth the time.
    if (us.attackers == 0 || !S::queens(b)) return 0;
    const int k = T::kingSq(b);
    const U64 own = C == WHITE ? b->wPieces : b->bPieces;
    // Guarded by something other than the king.
    const U64 guarded = them.pawns | them.knights | them.bishops | them.rooks | them.queens;
    const U64 ring = BBTables::king_attacks[k];
    int units = us.units;
    units += WEAK_UNITS * popCount(zone & us.all & ~guarded);

    // A check from a square the defence does not cover; next to the king it
    // needs a second attacker.
    const U64 safe = ~own & ~guarded & (~ring | us.twice);
    const U64 diag = b->diagH8A1Attacks(k) | b->diagH1A8Attacks(k);
    const U64 line = b->rankAttacks(k) | b->fileAttacks(k);
    if (BBTables::knight_attacks[k] & us.knights & safe) units += CHECK_UNITS[0];
    if (diag & us.bishops & safe) units += CHECK_UNITS[1];
    if (line & us.rooks & safe) units += CHECK_UNITS[2];
    if ((diag | line) & us.queens & safe) units += CHECK_UNITS[3];

    // Few of the defender's pawns around the king, or ours among them.
    const int shelter = popCount(T::pawns(b) & zone & ~BBTables::bbmask[k]);
    units += SHELTER_UNITS * std::max(0, 3 - shelter);
    units += STORM_UNITS * popCount(S::pawns(b) & zone);

    if (us.attackers == 1) units /= 2;
    return std::min(units * units / SCALE, CAP);
}

constexpr int THREAT_BY_PAWN = 45;   // a piece attacked by a pawn
constexpr int THREAT_BY_MINOR = 30;  // a rook or queen attacked by a knight or bishop
constexpr int THREAT_BY_ROOK = 30;   // a queen attacked by a rook
constexpr int HANGING_PIECE = 25;    // attacked and guarded by nothing
constexpr int HANGING_PAWN = 8;
// On the 4th to 6th rank, guarded by a pawn, where no enemy pawn can chase it.
constexpr int KNIGHT_OUTPOST = 20;
constexpr int BISHOP_OUTPOST = 10;
constexpr int ROOK_SEVENTH = 20;  // with the enemy king on the 8th or pawns on the 7th

// Colour C's threats and outposts, from C's view.
template <int C>
int threats(const Board* b, const AttackMap& us, const AttackMap& them) {
    using S = Side<C>;
    using T = Side<S::Them>;
    const U64 minors = T::knights(b) | T::bishops(b);
    const U64 majors = T::rooks(b) | T::queens(b);
    const U64 pieces = minors | majors;
    int v = THREAT_BY_PAWN * popCount(us.pawns & pieces);
    v += THREAT_BY_MINOR * popCount((us.knights | us.bishops) & majors);
    v += THREAT_BY_ROOK * popCount(us.rooks & T::queens(b));
    v += HANGING_PIECE * popCount(us.all & pieces & ~them.all);
    v += HANGING_PAWN * popCount(us.all & T::pawns(b) & ~them.all);

    const U64 theirPawns = T::pawns(b);
    auto outpost = [&](int s) {
        const int row = S::relRow(s);
        if (row < 2 || row > 4 || !(us.pawns & BBTables::bbmask[s])) return false;
        return !(theirPawns & S::passMask(s) & ~BBTables::filemask[fileOf(s)]);
    };
    for (U64 set = S::knights(b); set;)
        if (outpost(popLSB(set))) v += KNIGHT_OUTPOST;
    for (U64 set = S::bishops(b); set;)
        if (outpost(popLSB(set))) v += BISHOP_OUTPOST;
    const U64 seventh = BBTables::rankmask[S::rel(A7) >> 3];
    if ((S::rooks(b) & seventh) && (S::relRow(T::kingSq(b)) == 0 || (theirPawns & seventh)))
        v += ROOK_SEVENTH * popCount(S::rooks(b) & seventh);
    return v;
}

struct Maps {
    U64 whiteZone, blackZone;
    AttackMap white, black;
    explicit Maps(const Board* b)
        : whiteZone(kingZone<WHITE>(b->whiteKingSq)), blackZone(kingZone<BLACK>(b->blackKingSq)) {
        pawnAttacksOf<WHITE>(b, white);
        pawnAttacksOf<BLACK>(b, black);
        pieceAttacksOf<WHITE>(b, blackZone, black.pawns, white);
        pieceAttacksOf<BLACK>(b, whiteZone, white.pawns, black);
    }
    int danger(const Board* b) const {
        return ::danger<WHITE>(b, white, black, blackZone) -
               ::danger<BLACK>(b, black, white, whiteZone);
    }
    int threats(const Board* b) const {
        return ::threats<WHITE>(b, white, black) - ::threats<BLACK>(b, black, white);
    }
};

}  // namespace

int Eval::king_attack_eval(const Board* b) { return Maps(b).danger(b); }

int Eval::threat_eval(const Board* b) { return Maps(b).threats(b); }

int Eval::attack_eval(const Board* b, bool kingDanger, bool threats, bool mobility) {
    if (!threats && !mobility && !(b->wQueens | b->bQueens)) return 0;
    const Maps m(b);
    return (kingDanger ? m.danger(b) : 0) + (threats ? m.threats(b) : 0) +
           (mobility ? m.white.mobility - m.black.mobility : 0);
}
