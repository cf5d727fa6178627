// sample_settings.h - the element simulation's sample layer (the dialog's "Sample Data") and its
// result points, and a fresh folder per test for the result file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "calibration/element_simulation.h"
#include "calibration/resistance_curve.h"

namespace morv::calibration::testing {

// Bp 3.18, Bu 0.109, kappa 0.06, theta_s 34.2, phi 37.8, Go 13520, Sm 0.5, sigma_v' 7.404,
// 200 half cycles, ratios 0.26 to 0.16 in ten steps, undrained, the low-confinement friction
// angle used, strain criterion 3.75 %. Its targets are R5 = 0.233 and R20 = 0.183.
inline SimulationInputs SampleSettings() {
    SimulationInputs in;
    in.title = "Sample Layer Data for KARVEL-2";
    in.pore = {3.18f, 0.109f, 0.06f, 34.2f, 37.8f};
    in.G0 = 13520.0f;
    in.Sm = 0.5f;
    in.sigv = 7.404f;
    in.NEND = 200;
    in.AmpMax = 0.26f;
    in.AmpMini = 0.16f;
    in.Tauinc = -10.0f;
    in.IPHI = 0;
    in.NSUB = 1;
    in.ILIQ = kShearStrainReached;
    in.GAMLIQ = 3.75f;
    return in;
}

inline constexpr float kSampleR5 = 0.233f;
inline constexpr float kSampleR20 = 0.183f;

// The sample's result file as read back: ratio and cycles of the eleven levels.
inline std::vector<ResultPoint> SamplePoints() {
    return {{0.26f, 3.5f}, {0.25f, 4.0f}, {0.24f, 4.0f}, {0.23f, 5.0f}, {0.22f, 6.0f}, {0.21f, 8.5f},
            {0.2f, 12.0f}, {0.19f, 16.5f}, {0.18f, 22.0f}, {0.17f, 29.0f}, {0.16f, 38.0f}};
}

// A test with its own folder, removed with everything in it afterwards.
class FolderTest : public ::testing::Test {
protected:
    FolderTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morv-calib-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        dir_ = pattern;
    }
    ~FolderTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

}  // namespace morv::calibration::testing
