#include "animation/noise.h"

namespace mova {

NoiseTable* BuildNoiseTable() {
    // The permutation arrives with track evaluation.
    return new NoiseTable;
}

}  // namespace mova
