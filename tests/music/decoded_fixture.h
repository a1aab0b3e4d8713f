// A test fixture that decodes the committed music file once for all the tests of a program.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/music/decoded.h"

namespace musictest {

class DecodedMusic : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (left_) return;
        left_ = new std::vector<float>;
        right_ = new std::vector<float>;
        // Long enough for the show (253 s) and for measuring a little past its end.
        decoded_ = DecodeMusic(*left_, *right_) && left_->size() >= 254 * 48000;
    }
    void SetUp() override { ASSERT_TRUE(decoded_) << MusicPath(); }
    static const std::vector<float>& L() { return *left_; }
    static const std::vector<float>& R() { return *right_; }

private:
    // Kept for the program's life: every suite of the program shares one decoding.
    static inline std::vector<float>* left_ = nullptr;
    static inline std::vector<float>* right_ = nullptr;
    static inline bool decoded_ = false;
};

}  // namespace musictest
