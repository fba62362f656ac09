// The learning step: how one confirmed choice raises a learned weight.
#pragma once

// w + (1 - w) x 0.0025 in single precision, at most 1.
inline float RaiseLearningWeight(float w) {
  float raised = w + (1.0f - w) * 0.0025f;
  return raised > 1.0f ? 1.0f : raised;
}
