// sample_profile.cpp - the built-in 16-layer sample profile of the soil editor.
//
// Five clay layers above the water table (layer 6) over eleven sand layers, all with the
// Ramberg-Osgood model; layers 12-14 take their modulus from the confining pressure. Every
// value is stored as written, the derived ones included: nothing is computed on loading.
#include "layers/layer_editor.h"

namespace morv::layers {
namespace {

// Each field matches one table column, and the aggregate initializers in kSample rely on this
// field order.
struct SampleLayer {
    float depth, thick, mid, gamma, sigV, sigM, vs;
    float g0Conf, g0, n, fc, d50, mv, refStrain, tauF, phi, thetaS;
    float roBeta, roStrn, r20, r5, bp, bu;
};

// clang-format off
constexpr SampleLayer kSample[16] = {
    {1.2f, 1.2f, 0.6f, 1.65f, 0.99f, 0.66f, 140,
     0, 3300, 8, 76.9f, 0.015f, 0.000715f, 0.10521f, 3.472f, 74.1f, 72,
     2.336f, 2.525f, 0, 0, 0, 0},
    {2.4f, 1.2f, 1.8f, 1.65f, 2.97f, 1.98f, 140,
     0, 3300, 8, 76.9f, 0.015f, 0.000471f, 0.1186f, 3.914f, 52.8f, 49.1f,
     2.426f, 2.687f, 0, 0, 0, 0},
    {3.8f, 1.4f, 3.1f, 1.8f, 5.22f, 3.48f, 180,
     0, 5951.02f, 11, 43.3f, 0.1008f, 0.00038f, 0.06655f, 3.96f, 37.2f, 33.6f,
     2.473f, 2.776f, 0, 0, 0, 0},
    {4.8f, 1, 4.3f, 1.8f, 7.38f, 4.92f, 170,
     0, 5308.16f, 8.5f, 28.8f, 0.1608f, 0.000333f, 0.06591f, 3.499f, 25.4f, 22.5f,
     2.57f, 2.97f, 0, 0, 0, 0},
    {5.8f, 1, 5.3f, 1.8f, 9.18f, 6.12f, 170,
     0, 5308.16f, 8.5f, 28.8f, 0.1608f, 0.000307f, 0.07115f, 3.777f, 22.4f, 19.8f,
     3.603f, 6.075f, 0, 0, 0, 0},
    {6.8f, 1, 6.3f, 1.8f, 10.48f, 6.987f, 190,
     0, 6630.61f, 12, 12.2f, 0.45f, 0.000292f, 0.06045f, 4.008f, 20.9f, 18.5f,
     3.962f, 7.79f, 0.158f, 0.201f, 3.1f, 0.19f},
    {7.8f, 1, 7.3f, 1.8f, 11.28f, 7.52f, 190,
     0, 6630.61f, 12, 12.2f, 0.45f, 0.000284f, 0.06237f, 4.136f, 20.1f, 17.8f,
     4.163f, 8.955f, 0.155f, 0.197f, 3.2f, 0.18f},
    {8.8f, 1, 8.3f, 1.8f, 12.08f, 8.053f, 190,
     0, 6630.61f, 12, 12.2f, 0.45f, 0.000276f, 0.06423f, 4.259f, 19.4f, 17.1f,
     4.381f, 10.418f, 0.152f, 0.192f, 3.33f, 0.195f},
    {9.8f, 1, 9.3f, 1.8f, 12.88f, 8.587f, 210,
     0, 8100, 17.3f, 10.1f, 0.62f, 0.00027f, 0.06238f, 5.053f, 21.4f, 18.9f,
     4.163f, 8.955f, 0.174f, 0.221f, 2.35f, 0.15f},
    {10.8f, 1, 10.3f, 1.8f, 13.68f, 9.12f, 210,
     0, 8100, 17.3f, 10.1f, 0.62f, 0.000264f, 0.06411f, 5.193f, 20.8f, 18.4f,
     4.497f, 11.291f, 0.17f, 0.216f, 2.4f, 0.155f},
    {11.8f, 1, 11.3f, 1.8f, 14.48f, 9.653f, 210,
     0, 8100, 17.3f, 10.1f, 0.62f, 0.000258f, 0.06579f, 5.329f, 20.2f, 17.8f,
     4.618f, 12.281f, 0.167f, 0.212f, 2.5f, 0.16f},
    {12.9f, 1.1f, 12.35f, 1.8f, 15.32f, 10.213f, 230,
     9501.67f, 9716.33f, 17.7f, 27.2f, 0.35f, 0.000253f, 0.07447f, 7.236f, 25.3f, 22.5f,
     2.57f, 2.97f, 0.199f, 0.252f, 1.95f, 0.12f},
    {14, 1.1f, 13.45f, 1.8f, 16.2f, 10.8f, 230,
     9716.33f, 9716.33f, 17.7f, 27.2f, 0.35f, 0.000247f, 0.07629f, 7.413f, 24.6f, 21.8f,
     2.57f, 2.97f, 0.194f, 0.247f, 1.98f, 0.125f},
    {15.1f, 1.1f, 14.55f, 1.8f, 17.08f, 11.387f, 230,
     9924.11f, 9716.33f, 17.7f, 27.2f, 0.35f, 0.000242f, 0.07807f, 7.586f, 23.9f, 21.2f,
     2.57f, 2.97f, 0.19f, 0.242f, 1.99f, 0.128f},
    {16.6f, 1.5f, 15.85f, 1.85f, 18.158f, 12.105f, 340,
     0, 21822.45f, 34.7f, 5.5f, 0.49f, 0.000237f, 0.0759f, 16.563f, 42.4f, 38.6f,
     2.621f, 3.076f, 0.245f, 0.311f, 1.648f, 0.076f},
    {18.1f, 1.5f, 17.35f, 1.85f, 19.433f, 12.955f, 340,
     0, 21822.45f, 34.7f, 5.5f, 0.49f, 0.000231f, 0.07833f, 17.094f, 41.3f, 37.5f,
     2.782f, 3.44f, 0.228f, 0.289f, 1.92f, 0.083f},
};
// clang-format on

constexpr float kSampleCA = 46394.6f;  // layers 12-14, modulus from the confining pressure

}  // namespace

// Overwrites the counts and rows 1 to 17 only. Rows past the base keep whatever the table held.
// CB, CC, permeability, the strength switch and the model are the same for every layer.
void storeSampleProfile(LayerTable& t) {
    t.EditNL = 16;
    t.EditWlay = 6;
    // 16 - 6 + 1 = 11 layers at or below the water table.
    t.EditNLW = 11;
    // Covers the base row 17 too, so rows 6 to 17 are flagged as below water and rows 1 to 5 are
    // not.
    for (int i = 1; i <= 17; ++i) t.EditBelowWater[i] = i >= 6 ? 1 : 0;
    for (int i = 1; i <= 16; ++i) {
        // kSample is zero-based while layer rows start at 1.
        const SampleLayer& s = kSample[i - 1];
        t.EditDepth[i] = s.depth;
        t.EditThick[i] = s.thick;
        t.EditMidDepth[i] = s.mid;
        t.EditGamma[i] = s.gamma;
        t.EditSigV[i] = s.sigV;
        t.EditSigM[i] = s.sigM;
        t.EditVs[i] = s.vs;
        // Only these three layers get mode 1 and a nonzero CA. The others carry CB and CC with CA
        // 0.
        const bool confining = i >= 12 && i <= 14;
        t.EditG0Mode[i] = confining ? 1 : 0;
        t.EditCA[i] = confining ? kSampleCA : 0.0f;
        t.EditCB[i] = 2.17f;
        t.EditCC[i] = 0.4f;
        // Taken from the table as written rather than from computeG0Conf, so it holds whatever the
        // table lists. It is 0 for layers outside 12 to 14.
        t.EditG0Conf[i] = s.g0Conf;
        t.EditG0[i] = s.g0;
        t.EditN[i] = s.n;
        t.EditFc[i] = s.fc;
        t.EditD50[i] = s.d50;
        t.EditMv[i] = s.mv;
        t.EditPerm[i] = 0;
        t.EditRefStrain[i] = s.refStrain;
        // With the strength switch at 0 for every layer, storePhi's second check never applies to
        // these rows.
        t.EditIFGST[i] = 0;
        t.EditTauF[i] = s.tauF;
        t.EditPhi[i] = s.phi;
        t.EditThetaS[i] = s.thetaS;
        t.EditRFType[i] = 2;
        t.EditROBETA[i] = s.roBeta;
        t.EditROSTRN[i] = s.roStrn;
        // Layers 1 to 5 get flag 1 and zero R20, R5, Bp and Bu. Layers 6 to 16 get flag 0 and
        // carry nonzero values for all four.
        t.EditIFGEF[i] = i <= 5 ? 1 : 0;
        t.EditR20[i] = s.r20;
        t.EditR5[i] = s.r5;
        t.EditBp[i] = s.bp;
        t.EditBu[i] = s.bu;
    }
    // The base is row EditNL + 1. Only the fields below are written, so its depth, thickness and
    // the other columns keep their prior values.
    const int base = 17;
    t.EditGamma[base] = 2;
    t.EditVs[base] = 500;
    // Matches the Vs formula: 500^2 x 2 / 9.8 = 51020.41.
    t.EditG0[base] = 51020.41f;
    t.EditFc[base] = 0;
    t.EditD50[base] = 0;
    t.EditIFGST[base] = 0;
    // The base gets flag 1, the same value as the layers above the water table.
    t.EditIFGEF[base] = 1;
}

}  // namespace morv::layers
