#pragma once

namespace Tamberlo {

/// Counts the touching contacts of one vehicle part with the ground. Where two ground pieces meet (tile
/// seams, a plank beside the road) the next contact begins before the last one ends, so the part is off
/// the ground only when its last contact ends, not at every end.
class GroundContactCounter {
public:
    /// A contact with the ground began.
    void Begin() { ++contacts_; }
    /// One ended; true when none is left. An end without a begin (a contact that began before the
    /// counting did) leaves the count at zero.
    bool End() {
        if (contacts_ > 0)
            --contacts_;
        return contacts_ == 0;
    }
    /// Forgets every contact (the part was moved or rebuilt).
    void Reset() { contacts_ = 0; }
    /// Ground contacts now touching.
    int contacts() const { return contacts_; }

private:
    int contacts_ = 0;
};

}  // namespace Tamberlo
