/*
 * Checks how NotificationCenter delivers named notifications to handlers registered for one sender
 * or for any sender. Observer records its label in gCalls and can then run a callback, through
 * which tests change registrations, post again, destroy objects or throw in the middle of a post.
 * Post() returns the recorded labels in call order, so expectations read as call sequences. The
 * rule behind many of them is that a post works through the handlers registered when it began,
 * skipping those destroyed since.
 */
#include "core/notifications/notification_center.h"
#include "core/notifications/notification_extensions.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Veltra;
using Engine::LogLevel;

constexpr const char* kRain = "Weather.Rain";

// Shared by all observers, so it has to be emptied before a post whose calls are compared; SetUp
// and Post() see to that.
std::vector<std::string> gCalls;

class Observer : public Engine::Component {
public:
    std::string label;
    // Runs after the call is recorded.
    std::function<void(Engine::Object* sender, const NotificationArgument& e)> then;
    // The sender as the last call received it: null if the post named none, or if the sender was
    // destroyed before this handler's turn.
    Engine::Object* lastSender = nullptr;

    void Note(Engine::Object* sender, const NotificationArgument& e) {
        gCalls.push_back(label);
        lastSender = sender;
        if (then) then(sender, e);
    }
    void Other(Engine::Object*, const NotificationArgument&) { gCalls.push_back(label + ".other"); }

    // Binds anew on each call. Handlers of the same object and method compare as one, so a test
    // can remove an observer without having kept the handler it added.
    NotificationHandler Handler() { return NotificationHandler::Bind<&Observer::Note>(this); }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }

    Observer* Make(const std::string& label) {
        auto* observer = Engine::GameObject::Create(label)->AddComponent<Observer>();
        observer->label = label;
        return observer;
    }
    std::vector<std::string> Post(Engine::Object* sender = nullptr, const NotificationArgument& e = {}) {
        gCalls.clear();
        center.PostNotification(kRain, sender, e);
        // The exchange also leaves gCalls empty, so later direct posts start from a clean record.
        return std::exchange(gCalls, {});
    }

    // Members are initialised in declaration order, so the runtime has to stand above the center
    // and the two game objects, which are created while it is live.
    Engine::Runtime runtime;
    Engine::LogCapture log;
    NotificationCenter& center = NotificationCenter::Instance();
    Engine::GameObject* barn = Engine::GameObject::Create("barn");
    Engine::GameObject* shed = Engine::GameObject::Create("shed");
};

using Calls = std::vector<std::string>;

TEST_F(NotificationCenterTest, HandlersOfTheSenderRunBeforeThoseOfAnySender) {
    Observer* any = Make("any");
    Observer* ofBarn = Make("barn");
    center.AddObserver(any->Handler(), kRain);
    // Registered second but called first: handlers bound to the posting sender come before those
    // for any sender, whatever the order of registration.
    center.AddObserver(ofBarn->Handler(), kRain, barn);
    EXPECT_EQ(Post(barn, 3), (Calls{"barn", "any"}));
    EXPECT_EQ(Post(shed), (Calls{"any"}));
    EXPECT_EQ(Post(), (Calls{"any"}));

    int received = 0;
    any->then = [&](Engine::Object* sender, const NotificationArgument& e) {
        EXPECT_EQ(sender, barn);
        if (const int* value = e.GetValue<int>()) received = *value;
        EXPECT_EQ(e.GetObject(), nullptr);
    };
    Post(barn, 7);
    EXPECT_EQ(received, 7);
}

TEST_F(NotificationCenterTest, OneBoundMethodIsOneHandler) {
    Observer* cow = Make("cow");
    Observer* pig = Make("pig");
    center.AddObserver(cow->Handler(), kRain);
    // The same object and method as the line above, so it adds nothing and cow is called once.
    // Other on the same object is a separate handler and survives the removal of Note.
    center.AddObserver(NotificationHandler::Bind<&Observer::Note>(cow), kRain);
    center.AddObserver(NotificationHandler::Bind<&Observer::Other>(cow), kRain);
    center.AddObserver(pig->Handler(), kRain);
    EXPECT_EQ(Post(), (Calls{"cow", "cow.other", "pig"}));
    center.RemoveObserver(cow->Handler(), kRain);
    EXPECT_EQ(Post(), (Calls{"cow.other", "pig"}));
    center.RemoveObserver(pig->Handler(), kRain, shed); // registered for any sender, not for shed
    EXPECT_EQ(Post(), (Calls{"cow.other", "pig"}));
}

TEST_F(NotificationCenterTest, ChangesDuringAPostTakeEffectFromTheNextPost) {
    Observer* first = Make("first");
    Observer* second = Make("second");
    Observer* late = Make("late");
    center.AddObserver(first->Handler(), kRain);
    center.AddObserver(second->Handler(), kRain);
    // All these changes happen while the post is running. second is still called although it has
    // been removed, and late has to wait for the next post. Clean is called here as well to show
    // that it doesn't disturb the handlers still to come.
    first->then = [&](Engine::Object*, const NotificationArgument&) {
        center.RemoveObserver(first->Handler(), kRain);
        center.RemoveObserver(second->Handler(), kRain);
        center.AddObserver(late->Handler(), kRain);
        center.Clean();
    };
    EXPECT_EQ(Post(), (Calls{"first", "second"}));
    EXPECT_EQ(Post(), (Calls{"late"}));
}

TEST_F(NotificationCenterTest, ChangesAfterANestedPostOfTheSameNameLeaveTheOuterPostWhole) {
    Observer* echo = Make("echo");
    Observer* editor = Make("editor");
    Observer* last = Make("last");
    Observer* added = Make("added");
    for (Observer* o : {echo, editor, last}) center.AddObserver(o->Handler(), kRain);
    int depth = 0;
    echo->then = [&](Engine::Object*, const NotificationArgument&) {
        // The nested post calls echo again with depth at 1; without this return it would post
        // without end.
        if (depth > 0) return;
        ++depth;
        center.PostNotification(kRain);
        --depth;
    };
    // Runs once the nested post has ended, while the outer one still walks the list.
    editor->then = [&](Engine::Object*, const NotificationArgument&) {
        // Skips the nested post, so the list is edited just once, from the outer post.
        if (depth > 0) return;
        center.RemoveObserver(last->Handler(), kRain);
        center.AddObserver(added->Handler(), kRain);
    };
    // The outer echo comes first, then the nested echo, editor and last, then the outer editor and
    // last. The outer post still reaches last, which editor has just removed: the end of the
    // nested post must not make the center treat the list as no longer in use.
    EXPECT_EQ(Post(), (Calls{"echo", "echo", "editor", "last", "editor", "last"}));
    echo->then = nullptr;
    editor->then = nullptr;
    EXPECT_EQ(Post(), (Calls{"echo", "editor", "added"}));
}

TEST_F(NotificationCenterTest, DestroyedObserversAreNeverCalled) {
    Observer* forgetful = Make("forgetful");
    Observer* victim = Make("victim");
    Observer* any = Make("any");
    Observer* marked = Make("marked");
    center.AddObserver(forgetful->Handler(), kRain, barn);
    center.AddObserver(victim->Handler(), kRain, barn);
    center.AddObserver(any->Handler(), kRain);
    center.AddObserver(marked->Handler(), kRain);

    // One handler destroys another observer and the sender itself.
    forgetful->then = [&](Engine::Object*, const NotificationArgument&) {
        // victim is next in line when it is destroyed, so the center has to check each observer
        // right before calling it, not just at the start of the post.
        Engine::Object::DestroyImmediate(victim->GetGameObject());
        Engine::Object::DestroyImmediate(barn);
    };
    EXPECT_EQ(Post(barn), (Calls{"forgetful", "any", "marked"}));
    // barn was destroyed by the first handler, so the later ones get null instead of a dangling
    // pointer. They still run, as they were registered for any sender.
    EXPECT_EQ(any->lastSender, nullptr);

    Engine::Object::DestroyImmediate(forgetful->GetGameObject());
    Engine::Object::Destroy(marked->GetGameObject());
    EXPECT_EQ(Post(), (Calls{"any", "marked"})); // live until the end of the frame
    runtime.Step();
    EXPECT_EQ(Post(), (Calls{"any"}));
    center.Clean();
    EXPECT_EQ(Post(), (Calls{"any"}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(NotificationCenterTest, ADestroyedSenderIsRefused) {
    // Destroyed from its own hook, its memory waits for the hook to return.
    class Doomed : public Engine::Component {
    public:
        std::function<void(Doomed*)> then;

    protected:
        void OnUpdate() override {
            Engine::Object::DestroyImmediate(GetGameObject());
            then(this);
        }
    };
    Observer* any = Make("any");
    Observer* watcher = Make("watcher");
    center.AddObserver(any->Handler(), kRain);
    auto* doomed = Engine::GameObject::Create("doomed")->AddComponent<Doomed>();
    doomed->then = [&](Doomed* self) {
        // self is destroyed but not null. Null stands for any sender, so taking one for the other
        // would let watcher hear every post and would remove the registration of any.
        center.AddObserver(watcher->Handler(), kRain, self);
        center.RemoveObserver(any->Handler(), kRain, self);
    };
    // Runs OnUpdate of doomed, and with it both refused calls. The post below then shows that the
    // registrations are unchanged.
    runtime.Step();
    EXPECT_EQ(Post(shed), (Calls{"any"})) << "neither taken for any sender";
    EXPECT_TRUE(log.Contains("[NotificationCenter] Can't observe notification Weather.Rain from a destroyed sender",
                             LogLevel::Error));
    EXPECT_TRUE(log.Contains(
        "[NotificationCenter] Can't stop observing notification Weather.Rain from a destroyed sender", LogLevel::Error));
}

TEST_F(NotificationCenterTest, AHandlerThatThrowsEndsThePost) {
    Observer* thrower = Make("thrower");
    Observer* after = Make("after");
    center.AddObserver(thrower->Handler(), kRain);
    center.AddObserver(after->Handler(), kRain);
    // The exception doesn't leave PostNotification. It is logged with its text and the remaining
    // handlers are skipped for this post, but thrower and after both stay registered, as the
    // second Post() shows.
    thrower->then = [](Engine::Object*, const NotificationArgument&) { throw std::runtime_error("mud"); };
    EXPECT_EQ(Post(), (Calls{"thrower"}));
    EXPECT_TRUE(log.Contains("[NotificationCenter] A handler of Weather.Rain failed: mud", LogLevel::Error));
    thrower->then = nullptr;
    EXPECT_EQ(Post(), (Calls{"thrower", "after"}));
}

TEST_F(NotificationCenterTest, MisuseIsLoggedAndIgnored) {
    Observer* cow = Make("cow");
    center.AddObserver(cow->Handler(), kRain);
    // A default constructed handler is null. None of the bad calls from here on may touch the
    // registration of cow, which the last line checks.
    center.AddObserver(NotificationHandler(), kRain);
    center.AddObserver(cow->Handler(), "");
    center.RemoveObserver(NotificationHandler(), kRain);
    center.RemoveObserver(cow->Handler(), "");
    gCalls.clear();
    center.PostNotification("");
    EXPECT_TRUE(gCalls.empty());
    for (const char* message :
         {"Can't add a null event handler for notification, Weather.Rain", "Can't observe an unnamed notification",
          "Can't remove a null event handler for notification, Weather.Rain",
          "A notification name is required to stop observation", "A notification name is required"})
        EXPECT_TRUE(log.Contains(message, LogLevel::Error)) << message;
    EXPECT_EQ(Post(), (Calls{"cow"}));
}

TEST_F(NotificationCenterTest, ExtensionsPostAsTheObjectAndObserveEverySender) {
    Observer* cow = Make("cow");
    // The object passed first does not filter by sender: cow is registered through shed and still
    // hears barn.
    NotificationExtensions::AddObserver(shed, cow->Handler(), kRain);
    // The first barn becomes the sender, the second travels along as the argument.
    NotificationExtensions::PostNotification(barn, kRain, barn);
    EXPECT_EQ(gCalls, (Calls{"cow"}));
    EXPECT_EQ(cow->lastSender, barn);
    NotificationExtensions::RemoveObserver(shed, cow->Handler(), kRain);
    EXPECT_EQ(Post(barn), Calls{});
}

} // namespace
