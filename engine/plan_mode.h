#pragma once

// How the time slots are planned. Slot by slot, each takes the first of its best assignments. With
// continuity, each still takes one of its best assignments, chosen over the whole day so that workers
// change tasks as seldom as they can; the slots short of staff are the same.
enum class PlanMode { kSlotBySlot, kContinuity };
