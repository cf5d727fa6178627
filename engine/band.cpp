// band.cpp - band solver and band product.
#include "band.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "records/run_end.h"

namespace morv {

namespace {

using std::size_t;
inline size_t z(int i) { return static_cast<size_t>(i); }

// The tridiagonal case (ML = 1, MW = 3) of BANDLU, the same operations in the same order on the
// raw storage: row i's slots at a[3 (i - 1)], every row's pivot search between two rows.
void tridiagonalLU(int MODE, double* a, double* b, double* S, double* AL, int* IPIV, int N) {
    if (MODE == 1) {
        for (int i = 0; i < N; ++i) {
            double* r = a + 3 * i;
            double s = 0.0;
            s = std::max(s, std::fabs(r[0]));
            s = std::max(s, std::fabs(r[1]));
            s = std::max(s, std::fabs(r[2]));
            if (!(s > 0.0)) throw RunError("Band solver: equation " + std::to_string(i + 1) + " has no coefficient");
            const double sc = 1.0 / s;
            S[i] = sc;
            r[0] *= sc;
            r[1] *= sc;
            r[2] *= sc;
        }
        for (int k = 0; k < N - 1; ++k) {
            double* rk = a + 3 * k;
            double* ri = rk + 3;
            const bool exchange = std::fabs(ri[0]) > std::fabs(rk[0]);
            IPIV[k] = exchange ? k + 2 : k + 1;
            if (exchange) {
                std::swap(rk[0], ri[0]);
                std::swap(rk[1], ri[1]);
                if (N - k - 1 >= 2) std::swap(rk[2], ri[2]);
            }
            if (rk[0] == 0.0) throw RunError("Band solver: zero pivot in equation " + std::to_string(k + 1));
            const double f = -ri[0] / rk[0];
            AL[k] = f;
            ri[0] = ri[1] + f * rk[1];
            if (N - k - 1 >= 2) ri[1] = ri[2] + f * rk[2];
            if (N - k - 1 > 2) ri[2] = 0.0;
        }
        if (a[3 * (N - 1)] == 0.0) throw RunError("Band solver: zero pivot in equation " + std::to_string(N));
    }
    for (int i = 0; i < N; ++i) b[i] *= S[i];
    for (int k = 0; k < N - 1; ++k) {
        const double t = b[IPIV[k] - 1];
        if (IPIV[k] != k + 1) {
            b[k + 1] = b[k];
            b[k] = t;
        }
        b[k + 1] += AL[k] * t;
    }
    b[N - 1] /= a[3 * (N - 1)];
    if (N >= 2) {
        const double* r = a + 3 * (N - 2);
        b[N - 2] = (b[N - 2] - r[1] * b[N - 1]) / r[0];
    }
    for (int i = N - 3; i >= 0; --i) {
        const double* r = a + 3 * i;
        double sum = b[i];
        sum -= r[1] * b[i + 1];
        sum -= r[2] * b[i + 2];
        b[i] = sum / r[0];
    }
}

}  // namespace

BandShape motionBand(const Control& ctl) {
    BandShape b;
    const int unknowns = ctl.INDELA + ctl.NL;
    b.N = ctl.INDELA == 1 ? ctl.NN : ctl.NL;
    b.ML = unknowns == 1 ? 0 : 1;
    b.MU = b.ML;
    b.MW = std::min(b.ML + b.MU + 1, unknowns);
    return b;
}

void BANDLU(int MODE, Mat1<double>& A, Vec1<double>& B, Vec1<double>& S, Vec1<double>& AL, Vec1<int>& IPIV, int N,
            int ML, int MW) {
    if (ML == 1 && MW == 3 && N >= 2 && A.rows() == 3) {
        tridiagonalLU(MODE, A.col(1), B.data(), S.data(), AL.data(), IPIV.data(), N);
        return;
    }
    if (ML != 0) {
        if (MODE == 1) {
            // Row scaling by the largest magnitude of the row.
            for (int i = 1; i <= N; ++i) {
                double s = 0.0;
                for (int j = 1; j <= 3; ++j) s = std::max(s, std::fabs(A(z(j), z(i))));
                if (!(s > 0.0)) throw RunError("Band solver: equation " + std::to_string(i) + " has no coefficient");
                S(z(i)) = 1.0 / s;
                for (int j = 1; j <= 3; ++j) A(z(j), z(i)) *= S(z(i));
            }
            // Elimination with partial pivoting; each eliminated row moves one slot left.
            int L = ML;
            int count = 0;
            for (int k = 1; k <= N - 1; ++k) {
                L = std::min(L + 1, N);
                int p = k;
                for (int i = k + 1; i <= L; ++i)
                    if (std::fabs(A(1, z(i))) > std::fabs(A(1, z(p)))) p = i;
                IPIV(z(k)) = p;
                if (A(1, z(p)) == 0.0) throw RunError("Band solver: zero pivot in equation " + std::to_string(k));
                const int NW = std::min(N - k, MW - 1);
                if (p != k)
                    for (int j = 1; j <= NW + 1; ++j) std::swap(A(z(j), z(k)), A(z(j), z(p)));
                for (int i = k + 1; i <= L; ++i) {
                    const double f = -A(1, z(i)) / A(1, z(k));
                    AL(z(++count)) = f;
                    for (int j = 1; j <= NW; ++j) A(z(j), z(i)) = A(z(j + 1), z(i)) + f * A(z(j + 1), z(k));
                    if (N - k > MW - 1) A(z(MW), z(i)) = 0.0;
                }
            }
            if (A(1, z(N)) == 0.0) throw RunError("Band solver: zero pivot in equation " + std::to_string(N));
        }
        // Forward: scale and apply the row exchanges and multipliers.
        for (int i = 1; i <= N; ++i) B(z(i)) *= S(z(i));
        int L = ML;
        int count = 0;
        for (int k = 1; k <= N - 1; ++k) {
            L = std::min(L + 1, N);
            const int p = IPIV(z(k));
            const double t = B(z(p));
            if (p != k) {
                B(z(p)) = B(z(k));
                B(z(k)) = t;
            }
            for (int i = k + 1; i <= L; ++i) B(z(i)) += AL(z(++count)) * t;
        }
    } else if (MODE == 1 && A(1, 1) == 0.0) {
        throw RunError("Band solver: zero pivot in equation 1");
    }
    // Back substitution on the upper triangle (diagonal in slot 1).
    B(z(N)) /= A(1, z(N));
    for (int i = N - 1; i >= 1; --i) {
        const int NW = std::min(MW - 1, N - i);
        double sum = B(z(i));
        for (int j = 1; j <= NW; ++j) sum -= A(z(j + 1), z(i)) * B(z(i + j));
        B(z(i)) = sum / A(1, z(i));
    }
}

void BANDMV(const Mat1<double>& A, const Vec1<double>& X, Vec1<double>& Y, int N, int ML, int MU) {
    if (ML == 1 && MU == 1 && N >= 2 && A.rows() == 3) {
        // Tridiagonal: the same sums in the same order on the raw storage.
        const double* a = A.col(1);
        const double* x = X.data();
        double* y = Y.data();
        y[0] = 0.0 + a[0] * x[0] + a[1] * x[1];
        for (int i = 1; i < N - 1; ++i) {
            const double* r = a + 3 * i;
            y[i] = 0.0 + r[0] * x[i - 1] + r[1] * x[i] + r[2] * x[i + 1];
        }
        const double* r = a + 3 * (N - 1);
        y[N - 1] = 0.0 + r[0] * x[N - 2] + r[1] * x[N - 1];
        return;
    }
    for (int i = 1; i <= N; ++i) {
        const int first = std::max(1, i - ML);
        const int last = std::min(N, i + MU);
        double sum = 0.0;
        for (int j = first; j <= last; ++j) sum += A(z(j - first + 1), z(i)) * X(z(j));
        Y(z(i)) = sum;
    }
}

}  // namespace morv
