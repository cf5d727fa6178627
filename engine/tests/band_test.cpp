// Tests of the band solver and band product against dense linear algebra on the same matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "band.h"
#include "records/run_end.h"

namespace {

using morv::Mat1;
using morv::Vec1;
using Dense = std::vector<std::vector<double>>;  // row-major, 0-based

// Packs a dense tridiagonal matrix into the band layout (row i starts at column max(1, i-1)).
Mat1<double> pack(const Dense& d) {
    const int n = static_cast<int>(d.size());
    Mat1<double> a(3, static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const int first = std::max(1, i - 1);
        for (int j = first; j <= std::min(n, i + 1); ++j)
            a(static_cast<std::size_t>(j - first + 1), static_cast<std::size_t>(i)) = d[i - 1][j - 1];
    }
    return a;
}

// Dense Gaussian elimination with partial pivoting.
std::vector<double> denseSolve(Dense a, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        std::swap(a[k], a[p]);
        std::swap(b[k], b[p]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const double f = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return x;
}

std::vector<double> denseMul(const Dense& a, const std::vector<double>& x) {
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = 0; j < x.size(); ++j) y[i] += a[i][j] * x[j];
    return y;
}

// A random tridiagonal matrix; with `weakDiagonal` the diagonal is tiny, so that the solver
// must exchange rows to stay accurate (such matrices are nearly singular for odd sizes).
Dense tridiagonal(int n, unsigned seed, bool weakDiagonal) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Dense d(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
    for (int i = 0; i < n; ++i) {
        d[i][i] = weakDiagonal ? 1e-9 * u(gen) : 3.0 + u(gen);
        if (i > 0) d[i][i - 1] = u(gen);
        if (i + 1 < n) d[i][i + 1] = u(gen) * 100.0;  // rows of very different sizes
    }
    return d;
}

struct Workspace {
    Vec1<double> b, s, al;
    Vec1<int> piv;
    explicit Workspace(int n)
        : b(static_cast<std::size_t>(n)), s(static_cast<std::size_t>(n)), al(static_cast<std::size_t>(n)),
          piv(static_cast<std::size_t>(n)) {}
};

morv::BandShape shapeFor(int n) {
    // As for the column: a single equation has no band, two equations take two slots.
    return morv::BandShape{n, n == 1 ? 0 : 1, n == 1 ? 0 : 1, std::min(3, n)};
}

TEST(BandSolver, AgreesWithADenseSolveAndReusesItsFactors) {
    struct Case { int n; bool weak; };
    const Case cases[] = {{1, false}, {2, false}, {2, true}, {3, false}, {3, true}, {10, false}, {10, true},
                          {57, false}, {57, true}};
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const Dense d = tridiagonal(c.n, seed++, c.weak);
        Mat1<double> a = pack(d);
        const morv::BandShape sh = shapeFor(c.n);
        Workspace w(c.n);
        for (int rhs = 0; rhs < 2; ++rhs) {
            std::vector<double> b(static_cast<std::size_t>(c.n));
            for (int i = 0; i < c.n; ++i) b[i] = std::sin(1.0 + i * (rhs + 1.3));
            for (int i = 1; i <= c.n; ++i) w.b(static_cast<std::size_t>(i)) = b[i - 1];
            // First right-hand side factorises, the second reuses the factors.
            morv::BANDLU(rhs == 0 ? 1 : 2, a, w.b, w.s, w.al, w.piv, c.n, sh.ML, sh.MW);
            const std::vector<double> x = denseSolve(d, b);
            std::vector<double> got(static_cast<std::size_t>(c.n));
            for (int i = 1; i <= c.n; ++i) got[i - 1] = w.b(static_cast<std::size_t>(i));
            const std::vector<double> r = denseMul(d, got);
            for (int i = 0; i < c.n; ++i) {
                // Backward error: the residual is small against the sizes of the terms, which
                // pivoting guarantees however ill-conditioned the matrix is.
                double size = std::fabs(b[i]);
                for (int j = 0; j < c.n; ++j) size += std::fabs(d[i][j] * got[j]);
                EXPECT_NEAR(r[i], b[i], 1e-13 * size);
                // Forward agreement where the matrix is well conditioned.
                if (!c.weak) {
                    EXPECT_NEAR(got[i], x[i], 1e-9 * (1.0 + std::fabs(x[i])));
                }
            }
        }
    }
}

TEST(BandSolver, ExchangesRowsWhenTheFirstPivotIsZero) {
    // [0 1; 1 1] x = [1; 3] has x = (2, 1).
    const Dense d = {{0.0, 1.0}, {1.0, 1.0}};
    Mat1<double> a = pack(d);
    Workspace w(2);
    w.b(1) = 1.0;
    w.b(2) = 3.0;
    morv::BANDLU(1, a, w.b, w.s, w.al, w.piv, 2, 1, 2);
    EXPECT_DOUBLE_EQ(w.b(1), 2.0);
    EXPECT_DOUBLE_EQ(w.b(2), 1.0);
    EXPECT_EQ(w.piv(1), 2);
}

TEST(BandSolver, RefusesSingularMatrices) {
    Workspace w(3);
    Mat1<double> zeroRow = pack({{1.0, 2.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 1.0, 1.0}});
    EXPECT_THROW(morv::BANDLU(1, zeroRow, w.b, w.s, w.al, w.piv, 3, 1, 3), morv::RunError);
    Mat1<double> equalRows = pack({{1.0, 1.0, 0.0}, {1.0, 1.0, 0.0}, {0.0, 1.0, 1.0}});
    EXPECT_THROW(morv::BANDLU(1, equalRows, w.b, w.s, w.al, w.piv, 3, 1, 3), morv::RunError);
    Workspace one(1);
    Mat1<double> zero(3, 1);
    EXPECT_THROW(morv::BANDLU(1, zero, one.b, one.s, one.al, one.piv, 1, 0, 1), morv::RunError);
}

TEST(BandProduct, AgreesWithADenseProductAndInvertsTheSolve) {
    for (int n : {1, 2, 3, 8}) {
        SCOPED_TRACE(n);
        const Dense d = tridiagonal(n, 100u + static_cast<unsigned>(n), false);
        const Mat1<double> a = pack(d);
        const morv::BandShape sh = shapeFor(n);
        std::vector<double> x(static_cast<std::size_t>(n));
        Vec1<double> xv(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) xv(static_cast<std::size_t>(i + 1)) = x[i] = 0.5 - 0.37 * i;
        morv::BANDMV(a, xv, y, n, sh.ML, sh.MU);
        const std::vector<double> want = denseMul(d, x);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(y(static_cast<std::size_t>(i + 1)), want[i], 1e-12);
        // Identity: solving A z = A x gives back x.
        Mat1<double> f = a;
        Workspace w(n);
        w.b = y;
        morv::BANDLU(1, f, w.b, w.s, w.al, w.piv, n, sh.ML, sh.MW);
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(w.b(static_cast<std::size_t>(i)), x[i - 1], 1e-9);
    }
}

TEST(BandShape, FollowsTheBase) {
    morv::Control c;
    c.NL = 1;
    c.NN = 2;
    c.INDELA = 0;  // one layer on a rigid base: a single equation
    auto b = morv::motionBand(c);
    EXPECT_EQ(b.N, 1);
    EXPECT_EQ(b.ML, 0);
    EXPECT_EQ(b.MW, 1);
    c.INDELA = 1;  // on an elastic base: two equations
    b = morv::motionBand(c);
    EXPECT_EQ(b.N, 2);
    EXPECT_EQ(b.ML, 1);
    EXPECT_EQ(b.MW, 2);
    c.NL = 5;
    c.NN = 6;
    c.INDELA = 0;
    b = morv::motionBand(c);
    EXPECT_EQ(b.N, 5);
    EXPECT_EQ(b.MW, 3);
}

}  // namespace
