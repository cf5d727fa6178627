// band.h - tridiagonal band matrices: storage, solver and product.
//
// Conventions
//  * A band matrix is a Mat1<double>(3, n): three slots per equation, A(slot, row). Row i holds
//    the non-zero coefficients of equation i left-justified, starting at column max(1, i - ML):
//      row 1:        (1,1)     (1,2)   0
//      row 2..N-1:   (i,i-1)   (i,i)   (i,i+1)
//      row N:        (N,N-1)   (N,N)   0
//    so the diagonal of row 1 is in slot 1 and that of every other row in slot 2. With a single
//    equation (ML = 0) row 1 holds its diagonal in slot 1 alone.
//  * Every routine steps three slots from one equation to the next, whatever N is; MW limits
//    how many slots of a row take part.
//  * The solver scales every row by its largest magnitude and eliminates with partial pivoting
//    among the rows in the band; the upper triangle then needs all three slots.
#pragma once

#include "state.h"

namespace morv {

// The band of a system of equations: N equations, ML sub- and MU super-diagonals, MW slots
// that take part in the solve.
struct BandShape {
    int N = 0;
    int ML = 1;
    int MU = 1;
    int MW = 3;
};

// The band of the column's equation of motion: N = NN on an elastic base (INDELA = 1), NL on a
// rigid one; ML = MU = 0 for a single equation, else 1; MW = min(ML + MU + 1, INDELA + NL).
BandShape motionBand(const Control& ctl);

// Factorises (MODE 1) and solves, or solves with stored factors (MODE 2), A x = B.
//  MODE 1: A is overwritten by its factors; S(1..N) receives the row scale factors, AL the
//          elimination multipliers (N - 1 of them with ML = 1), IPIV(1..N-1) the pivot rows.
//  MODE 2: A, S, AL, IPIV hold the factors of an earlier MODE 1 call.
//  B(1..N) is overwritten by the solution.
// With ML = 0 (one equation) there is no scaling and no elimination: B(1) /= A(1,1).
// Throws RunError on a zero row or a zero pivot (a singular matrix).
void BANDLU(int MODE, Mat1<double>& A, Vec1<double>& B, Vec1<double>& S, Vec1<double>& AL, Vec1<int>& IPIV, int N,
            int ML, int MW);

// Y(1..N) = A X for the band matrix A (ML sub- and MU super-diagonals). Y must not be X.
void BANDMV(const Mat1<double>& A, const Vec1<double>& X, Vec1<double>& Y, int N, int ML, int MU);

}  // namespace morv
