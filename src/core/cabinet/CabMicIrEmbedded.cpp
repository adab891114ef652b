/*
 * Points a Sources record at the tables compiled into the module and passes it to the designer's
 * other constructor, so both ways of building a designer run the same code.
 */
#include "core/cabinet/CabMicIrDesigner.h"

#include "assets/ZorvCabDistance.h"
#include "assets/ZorvCabMicIrs.h"
#include "assets/ZorvCabResponses.h"

namespace zorvamp
{
namespace
{
CabMicIrDesigner::Sources embeddedSources()
{
    CabMicIrDesigner::Sources sources;
    for (size_t i = 0; i < sources.irs.size(); ++i)
    {
        const auto& entry = ZorvCabMicIrs::irs[i];
        sources.irs[i] = { entry.data, entry.size, entry.levelDb };
    }
    sources.correctionDb = &ZorvCabMicIrs::correctionDb;
    sources.responseLevels = &ZorvCabResponses::levels;
    sources.responseCurves = &ZorvCabResponses::curves;
    sources.distances = &ZorvCabDistance::distances;
    sources.distanceCurves = &ZorvCabDistance::curves;
    return sources;
}
} // namespace

// The temporary record lives until the delegated constructor returns, so the reference stays valid
// throughout.
CabMicIrDesigner::CabMicIrDesigner() : CabMicIrDesigner (embeddedSources()) {}
} // namespace zorvamp
