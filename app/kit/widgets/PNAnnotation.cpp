/*
 * Creates map marks and, on the first creation, registers the class name with the archiver, paired
 * with a decoder that yields null.
 */
#include "app/kit/widgets/PNAnnotation.h"

#include <mutex>

std::shared_ptr<PNAnnotation> PNAnnotation::initWithCoordinate(sdk::LocationCoordinate2D coordinate) {
    registerArchivableClass();
    return std::shared_ptr<PNAnnotation>(new PNAnnotation(coordinate));
}

void PNAnnotation::encodeWithCoder(fnd::KeyedArchiver&) const {}

std::shared_ptr<base::Object> PNAnnotation::initWithCoder(const fnd::KeyedUnarchiver&) { return nullptr; }

void PNAnnotation::registerArchivableClass() {
    // The flag is shared across calls, so concurrent creations still register once.
    static std::once_flag once;
    std::call_once(once, [] { fnd::ArchivableClasses::registerClass(kClassName, &PNAnnotation::initWithCoder); });
}
