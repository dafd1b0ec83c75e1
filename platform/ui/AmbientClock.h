#pragma once
// The running time of a slow ambient loop that a component drives itself (a
// prompt that breathes), paced like the ambient states of an Animator: where
// the window paces ambient animation, the time shown is held on whole steps
// of its own frame rate and the frame loop is woken for the next step; a
// resting screen lets the round finish and holds its first pose until input.
// Elsewhere (headless runs) the time shown is simply the running time.
class GameObject;

class AmbientClock {
public:
    // period: seconds of one round (its first pose is at whole rounds).
    AmbientClock(double period, double framesPerSecond) : period_(period), framesPerSecond_(framesPerSecond) {}

    // Advances by seconds; returns the time to pose shown (the object whose
    // picture the loop changes) at.
    double Advance(const GameObject& shown, double seconds);
    double RunningTime() const { return time_; }

private:
    double period_;
    double framesPerSecond_;
    double time_ = 0;
    double shownTime_ = 0;
    double shownStep_ = -1;  // the game-time step shownTime_ was taken at (< 0: none yet)
    double restEnd_ = -1;    // resting: where the round ends (< 0: awake)
};
