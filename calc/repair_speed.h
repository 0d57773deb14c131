// The restoration intensity is kept within 0.0001 to 0.005; the bounds themselves pass.
#pragma once

inline void ClampRepairSpeed(double& repair_speed) {
  if (repair_speed > 0.005)
    repair_speed = 0.005;
  else if (!(repair_speed >= 0.0001))
    repair_speed = 0.0001;
}
