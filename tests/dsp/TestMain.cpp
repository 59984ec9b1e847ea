#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The modules are action broadcasters, which expect JUCE's message manager to exist.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::MessageManager::getInstance();
    const int result = RUN_ALL_TESTS();
    juce::MessageManager::deleteInstance();
    return result;
}
