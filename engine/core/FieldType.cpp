/*
 * Copies one reflected field value and, when given a remap, redirects the object references inside
 * the copy. The type description drives everything: lists and records are walked recursively down
 * to the references they hold.
 */
#include "engine/core/FieldType.h"

namespace engine {
namespace {

// Rewrites, in place, every reference a value holds so that it points into the copied subtree.
void RemapReferences(const FieldType& type, void* value, const ReferenceRemap& remap) {
    switch (type.kind) {
        case FieldKind::List: {
            const size_t size = type.listSize(value);
            for (size_t i = 0; i < size; ++i) {
                RemapReferences(*type.element, type.listAt(value, i), remap);
            }
            return;
        }
        case FieldKind::Record:
            for (const Field& field : type.record->fields) {
                RemapReferences(*field.type, field.Address(value), remap);
            }
            return;
        case FieldKind::ObjectRef:
            // A null reference is left as it is and never reaches the remap.
            if (Object* original = type.getRef(value)) {
                type.setRef(value, remap.Remap(original));
            }
            return;
        default:
            return;
    }
}

// Decides from the type alone, without looking at a value, so copying a long list of plain numbers
// skips the walk over its elements.
bool HoldsReferences(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
            return true;
        case FieldKind::List:
            return HoldsReferences(*type.element);
        case FieldKind::Record:
            for (const Field& field : type.record->fields) {
                if (HoldsReferences(*field.type)) {
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

}  // namespace

void CopyFieldValue(const FieldType& type, void* destination, const void* source, const ReferenceRemap* remap) {
    // The assignment comes first because remapping reads the references from the destination; the
    // source is never changed.
    type.assign(destination, source);
    if (remap != nullptr && HoldsReferences(type)) {
        RemapReferences(type, destination, *remap);
    }
}

}  // namespace engine
